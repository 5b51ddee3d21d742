/*
 * Logs a user in through the site's own form and takes the session cookie from the answer. The
 * names scanned from the page's input elements go into PostLogin, which fills them by position,
 * posts the body and turns a known failure text into a short word; an accepted answer then goes to
 * ExtractSessionCookie. Each step writes to a login log, with the password and the cookie's value
 * masked. The overloads without a log open one for that single call, while a caller running
 * several steps can pass the same one to each.
 */
#include "net/login_exchange.h"

#include <cctype>
#include <optional>

#include "base/translate.h"
#include "net/answer_text.h"
#include "net/login_log.h"
#include "net/request_exchange.h"
#include "net/transport_error.h"

namespace {
const size_t kLoginFieldCount = 6;
const std::string kMask = "********";
const std::string kNameMarker = "name=\"";
const std::string kPasswordMarker = "Incorrect password";
const std::string kUserNameMarker = "That name does not exist";
const std::string kCookieHeader = "Set-Cookie";

/// The body with the password already in its final form (encoded or masked).
std::string JoinLoginBody(const std::vector<std::string>& fields, const std::string& userName,
                          const std::string& passwordText) {
    // Checked before the loop, which reads fields[0] to fields[5] without a test of its own;
    // further names are ignored.
    if (fields.size() < kLoginFieldCount)
        // TRANSLATORS: %s is the number of input fields the page offers, fewer than six.
        throw LoginPageError(Fill(TrPlural("The login page could not be read: it offers %s input "
                                           "field, the login needs six.",
                                           "The login page could not be read: it offers %s input "
                                           "fields, the login needs six.",
                                           fields.size()),
                                  {std::to_string(fields.size())}));
    std::string body;
    for (size_t i = 0; i < kLoginFieldCount; ++i) {
        if (i > 0) body += '&';
        body += EncodeFormComponent(fields[i]) + "=";
        // Fields are told apart by position alone: the third gets the user name, the fourth the
        // password, the others stay empty. With the names a to f and the user "x y" the body is
        // "a=&b=&c=x+y&d=...&e=&f=", the password standing at the dots.
        if (i == 2) body += EncodeFormComponent(userName);
        if (i == 3) body += passwordText;
    }
    return body;
}

enum class LoginVerdict { Accepted, WrongPassword, UnknownUser };

/// Which failure marker the answer holds first, if any.
LoginVerdict JudgeLoginAnswer(const std::string& answer) {
    size_t password = answer.find(kPasswordMarker);
    size_t userName = answer.find(kUserNameMarker);
    if (password == std::string::npos && userName == std::string::npos)
        return LoginVerdict::Accepted;
    // npos is the largest size_t, so a missing marker loses to a found one, and of two found
    // markers the earlier wins.
    return password < userName ? LoginVerdict::WrongPassword : LoginVerdict::UnknownUser;
}

// Bytes are compared unsigned, since a plain char may be negative and every byte from 0x80 on
// would then count as below 0x20.
bool HoldsControlByte(const std::string& text) {
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

/// The post's Content-Length header: the length of the encoded body in bytes.
std::string ContentLengthLine(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size());
}
}  // namespace

std::vector<std::string> FetchLoginFormFields(const RequestContext& context) {
    LoginLogSession log;
    return FetchLoginFormFields(context, log);
}

std::vector<std::string> FetchLoginFormFields(const RequestContext& context, LoginLogSession& log) {
    std::string page = ExchangeRequest(context, {"GET", "/dorf1.php", {}, ""});
    std::vector<std::string> names = ScanInputNames(page);
    log.WriteInputNames(names);
    return names;
}

std::vector<std::string> ScanInputNames(const std::string& page) {
    std::vector<std::string> names;
    size_t p = 0;
    while (p < page.size()) {
        // The comparison is exact, so only a lower-case "<input" starts a tag.
        if (page.compare(p, 6, "<input") == 0) {
            // Inside the tag up to its '>': every name attribute counts.
            size_t q = p;
            while (q < page.size() && page[q] != '>') {
                if (page.compare(q, kNameMarker.size(), kNameMarker) != 0) {
                    ++q;
                    continue;
                }
                size_t start = q + kNameMarker.size();
                size_t quote = page.find('"', start);
                // Without a closing quote the name runs to the end of the page; q then lies past
                // the end and both loops stop.
                if (quote == std::string::npos) quote = page.size();
                names.push_back(page.substr(start, quote - start));
                q = quote + 1;
            }
            // The outer scan goes on behind the tag just read, so its names are not collected
            // twice.
            p = q;
        }
        ++p;
    }
    return names;
}

std::string EncodeFormComponent(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // isalnum needs the unsigned value, as a negative char is undefined there. A space becomes
        // '+' and other bytes a '%' with two hex digits, so "a b&" gives "a+b%26".
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '*') {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string BuildLoginBody(const std::vector<std::string>& fields, const std::string& userName,
                           const std::string& password) {
    return JoinLoginBody(fields, userName, EncodeFormComponent(password));
}

std::string PostLogin(const RequestContext& context, const std::vector<std::string>& fields,
                      const std::string& userName, const std::string& password) {
    LoginLogSession log;
    return PostLogin(context, log, fields, userName, password);
}

std::string PostLogin(const RequestContext& context, LoginLogSession& log,
                      const std::vector<std::string>& fields, const std::string& userName,
                      const std::string& password) {
    // Too few names are only logged here; BuildLoginBody below then throws, before anything is
    // posted.
    if (fields.size() < kLoginFieldCount) {
        log.Write("ERROR: The login page offers " + std::to_string(fields.size()) +
                  " input fields, the login needs six.");
    }
    std::string body = BuildLoginBody(fields, userName, password);
    // The body is put together a second time with the mask in the password's place, because the
    // one that is posted must not reach the log.
    log.Write(JoinLoginBody(fields, userName, kMask));
    std::string answer =
        ExchangeRequest(context, {"POST",
                                  "/dorf1.php",
                                  {"User-Agent: Mozilla/4.0", ContentLengthLine(body),
                                   "Content-Type: application/x-www-form-urlencoded"},
                                  body});
    // This verdict serves the log alone; ClassifyLoginAnswer judges the same answer again to form
    // the result.
    LoginVerdict verdict = JudgeLoginAnswer(answer);
    if (verdict == LoginVerdict::WrongPassword) log.Write("Incorrect password");
    if (verdict == LoginVerdict::UnknownUser) log.Write("The username did not exist");
    return ClassifyLoginAnswer(answer);
}

// An answer with neither marker comes back unchanged, so a caller has to compare the result with
// the two words before using it as an answer.
std::string ClassifyLoginAnswer(const std::string& answer) {
    switch (JudgeLoginAnswer(answer)) {
        case LoginVerdict::WrongPassword:
            return "password";
        case LoginVerdict::UnknownUser:
            return "username";
        default:
            return answer;
    }
}

std::string ExtractSessionCookie(const std::string& answer) {
    LoginLogSession log;
    return ExtractSessionCookie(answer, log);
}

std::string ExtractSessionCookie(const std::string& answer, LoginLogSession& log) {
    std::optional<std::string> cookie = HeaderValue(answer, kCookieHeader);
    if (!cookie) {
        log.Write("ERROR: Cookie could not be found.");
        return "";
    }
    // The CR that ends the header line is no part of the cookie; any other
    // control byte would end or split the Cookie line of every later request.
    if (!cookie->empty() && cookie->back() == '\r') cookie->pop_back();
    if (HoldsControlByte(*cookie)) {
        log.Write("ERROR: Cookie could not be found.");
        return "";
    }
    size_t equals = cookie->find('=');
    // Only the part up to the first '=' is logged: "id=abc" becomes "id=********". Without a '='
    // the name cannot be told from the value, so everything is masked.
    log.Write(equals == std::string::npos ? kMask : cookie->substr(0, equals + 1) + kMask);
    return *cookie;
}
