// The game server's login page and its answer to the login post. Whatever the
// page holds, the input names come out whole and the posted form stays six
// encoded name=value pairs: nothing a page names can add a field to the post.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/login_exchange.h"
#include "net/transport_error.h"

namespace {
/// Only the bytes form encoding leaves, and the separators between pairs.
bool IsEncodedForm(const std::string& body) {
    size_t pairs = 1;
    size_t equals = 0;
    for (char c : body) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '*' || c == '%' || c == '+';
        if (c == '&')
            ++pairs;
        else if (c == '=')
            ++equals;
        else if (!unreserved)
            return false;
    }
    return pairs == 6 && equals == 6;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = ScanInputNames(page);
    size_t total = 0;
    for (const std::string& name : names) {
        if (name.find('"') != std::string::npos) std::abort();
        total += name.size();
    }
    if (total > page.size()) std::abort();

    // The page's own names stand in for the user's typing too.
    const std::string userName = names.empty() ? page : names.front();
    const std::string password = names.size() < 2 ? page : names[1];
    try {
        const std::string body = BuildLoginBody(names, userName, password);
        if (names.size() < 6 || !IsEncodedForm(body)) std::abort();
    } catch (const LoginPageError&) {
        if (names.size() >= 6) std::abort();
    }

    const std::string verdict = ClassifyLoginAnswer(page);
    if (verdict != "password" && verdict != "username" && verdict != page) std::abort();
    return 0;
}
