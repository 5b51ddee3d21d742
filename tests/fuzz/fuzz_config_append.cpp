// Remembering the server in config.ini: whatever the player wrote, every entry
// reads as before once the line is added, and the Server: entry reads as given.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/config_reader.h"
#include "session/config_server_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string old(reinterpret_cast<const char*>(data), size);
    // A NUL ends what the program reads; the append refuses such a file before this.
    old = old.substr(0, old.find('\0'));
    const ServerAddress address{"game.example", 8443, true};
    std::string text;
    if (!TextWithServerEntry(old, address, text)) std::abort();
    if (text.compare(0, old.size(), old) != 0) std::abort();  // nothing of the old text changes
    const ConfigValues before = ParseConfigText(old);
    const ConfigValues after = ParseConfigText(text);
    if (after.server != "https://game.example:8443") std::abort();
    if (after.userName != before.userName || after.password != before.password ||
        after.autoLogin != before.autoLogin || after.connections != before.connections ||
        after.proxy != before.proxy || after.refresh != before.refresh)
        std::abort();
    return 0;
}
