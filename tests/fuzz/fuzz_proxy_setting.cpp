// The value of the "Proxy:" entry of config.ini and of the proxy environment
// variables: an accepted value gives a proxy URL without bytes that would end
// or split it, and a label that never carries the password.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/proxy_choice.h"

namespace {
bool HoldsBlankOrControlByte(const std::string& text) {
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return true;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProxySetting setting;
    std::string problem;
    if (ParseProxySetting(text, setting, problem)) {
        if (setting.kind == ProxySetting::Kind::Given) {
            if (HoldsBlankOrControlByte(setting.url)) std::abort();
            if (ProxyLabel(setting.url).find('@') != std::string::npos) std::abort();
        }
    } else if (problem.empty()) {
        std::abort();
    }
    // The same text as an environment variable and as a no_proxy list.
    const ServerAddress server{"game.example", 443, true};
    ChooseProxy({}, server, [&](const char* name) {
        return std::string(name) == "https_proxy" ? text : std::string();
    });
    NoProxyListHolds(text, "game.example");
    ProxyLabel(text);
    return 0;
}
