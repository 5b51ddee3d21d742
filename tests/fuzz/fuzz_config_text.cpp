// config.ini text.
#include <cstdint>
#include <string_view>

#include "session/config_reader.h"

// Parses arbitrary bytes and drops the result, so only a crash or hang fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseConfigText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
