// An answer as the library hands it over, split into header lines and body
// bytes at places the input chooses: the text the scanners get, the session
// cookie cut from it, and the limit on its size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/answer_text.h"
#include "net/login_exchange.h"

namespace {
const size_t kLimit = 4096;

bool HoldsControlByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Up to the first NUL: header lines, each ended by LF; after it: the body.
    const size_t split = input.find('\0');
    const std::string head = input.substr(0, split);
    const std::string body = split == std::string::npos ? "" : input.substr(split + 1);
    AnswerText answer(kLimit);
    bool fits = true;
    for (size_t start = 0; start < head.size() && fits;) {
        size_t end = head.find('\n', start);
        end = end == std::string::npos ? head.size() : end + 1;
        fits = answer.AddHeaderLine(std::string_view(head).substr(start, end - start));
        start = end;
    }
    if (fits) answer.AddBody(body);
    const std::string text = answer.Take();
    if (text.size() > kLimit) std::abort();
    if (!text.empty() && text.back() != '\n') std::abort();
    HeaderValue(input, "Set-Cookie");
    const std::string cookie = ExtractSessionCookie(text);
    if (HoldsControlByte(cookie)) std::abort();
    return 0;
}
