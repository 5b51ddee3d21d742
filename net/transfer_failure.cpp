#include "net/transfer_failure.h"

#include <openssl/x509.h>

#include "base/size_text.h"
#include "net/transport_error.h"
#include "net/transport_text.h"

namespace {
const char* const kIdentityPrefix = "The game server's identity could not be verified: ";
const char* const kCutShort =
    "The game server closed the connection before the answer was complete.";

bool Mentions(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::string SystemReason(const TransferFacts& facts, const char* whenNone) {
    return facts.systemError != 0 ? SystemErrorText(static_cast<int>(facts.systemError))
                                  : std::string(whenNone);
}

[[noreturn]] void ThrowProxy(const ProxyChoice& proxy, const std::string& reason) {
    const std::string proxyName = proxy.label.empty() ? "" : proxy.label + " ";
    throw ProxyError("Could not reach the game server through the proxy " + proxyName +
                     "named by " + proxy.source + ": " + reason + ".");
}

/// The failures that are the proxy's; returns when the failure is not.
void ThrowIfProxyFailed(const TransferFacts& facts, const TransportLimits& limits,
                        const ProxyChoice& proxy) {
    if (proxy.url.empty()) return;
    // Some proxies answer a wrong password with 401 instead of 407.
    if (facts.connectAnswer == 407 || facts.connectAnswer == 401) ThrowProxyAnswer(407, proxy);
    if (facts.connectAnswer != 0 && (facts.connectAnswer < 200 || facts.connectAnswer > 299))
        ThrowProxy(proxy, "the proxy refused the connection (answer " +
                              std::to_string(facts.connectAnswer) + ")");
    switch (facts.code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
            ThrowProxy(proxy, "the proxy's name could not be looked up");
        case CURLE_COULDNT_CONNECT:
            ThrowProxy(proxy, "the proxy could not be reached: " +
                                  SystemReason(facts, "the connection failed"));
        case CURLE_PROXY:
            switch (facts.proxyError) {
                case CURLPX_NO_AUTH:
                case CURLPX_REQUEST_FAILED:
                case CURLPX_USER_REJECTED:
                case CURLPX_BAD_VERSION:
                    ThrowProxyAnswer(407, proxy);
                case CURLPX_REPLY_CONNECTION_REFUSED:
                    ThrowProxy(proxy, "the game server refused the proxy's connection");
                case CURLPX_REPLY_NOT_ALLOWED:
                    ThrowProxy(proxy, "the proxy does not allow connections to the game server");
                default:
                    ThrowProxy(proxy, "the proxy failed (" + facts.libraryText + ")");
            }
        case CURLE_OPERATION_TIMEDOUT:
            if (!facts.connected && facts.elapsedMs < limits.requestMs)
                ThrowProxy(proxy, "no connection within " + DurationText(limits.connectMs));
            return;
        default:
            return;
    }
}

[[noreturn]] void ThrowTimeOut(const TransferFacts& facts, const ServerAddress& address,
                               const TransportLimits& limits) {
    const bool requestEnded = limits.requestMs > 0 && facts.elapsedMs >= limits.requestMs;
    if (facts.connected || requestEnded)
        throw TransportError("The game server did not finish its answer within " +
                             DurationText(limits.requestMs) + ".");
    if (!facts.lookedUp)
        throw TransportError("Could not find the game server " + address.host +
                             ": the name lookup took longer than " +
                             DurationText(limits.connectMs) + ".");
    throw TransportError("Could not connect to " + AddressLabel(address) +
                         ": the game server did not answer within " +
                         DurationText(limits.connectMs) + ".");
}

[[noreturn]] void ThrowTlsFailure(const TransferFacts& facts, const ServerAddress& address) {
    const std::string failure =
        "Could not set up a secure connection to " + AddressLabel(address) + ": ";
    // A server speaking plain HTTP answers the TLS hello with text, which TLS
    // reads as a record of an unknown version.
    if (Mentions(facts.libraryText, "wrong version number") ||
        Mentions(facts.libraryText, "packet length too long"))
        throw TransportError(failure +
                             "the server answers in plain HTTP. Use an address that starts "
                             "with http:// instead.");
    if (facts.systemError != 0 || Mentions(facts.libraryText, "SSL_ERROR_SYSCALL") ||
        Mentions(facts.libraryText, "unexpected eof"))
        throw TransportError(failure + "the server closed the connection.");
    throw TransportError(failure + facts.libraryText + ".");
}
}  // namespace

void ThrowProxyAnswer(long status, const ProxyChoice& proxy) {
    if (status == 407)
        ThrowProxy(proxy,
                   "the proxy asks for a user name and password; give them in the Proxy: "
                   "entry as scheme://user:password@host:port");
    ThrowProxy(proxy, "the proxy answered " + std::to_string(status));
}

void ThrowTransferFailure(const TransferFacts& facts, const ServerAddress& address,
                          const TransportLimits& limits, const ProxyChoice& proxy) {
    if (facts.tooLarge && facts.flowTooLarge)
        throw AnswerTooLarge(
            "The page could not be read: the game server's answers were too large (more than " +
            SizeText(limits.maxFlowBytes) + " at once).");
    if (facts.tooLarge)
        throw AnswerTooLarge(
            "The page could not be read: the game server's answer was too large (more than " +
            SizeText(limits.maxAnswerBytes) + ").");
    ThrowIfProxyFailed(facts, limits, proxy);
    switch (facts.code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            throw TransportError("Could not find the game server " + address.host +
                                 ": no address is known for this name.");
        case CURLE_COULDNT_CONNECT:
            throw TransportError("Could not connect to " + AddressLabel(address) + ": " +
                                 SystemReason(facts, "the connection failed"));
        case CURLE_OPERATION_TIMEDOUT:
            ThrowTimeOut(facts, address, limits);
        case CURLE_PEER_FAILED_VERIFICATION:
            throw TransportError(kIdentityPrefix +
                                 std::string(facts.verifyResult != X509_V_OK
                                                 ? X509_verify_cert_error_string(facts.verifyResult)
                                                 : "hostname mismatch") +
                                 " (" + address.host + ").");
        case CURLE_SSL_CONNECT_ERROR:
            ThrowTlsFailure(facts, address);
        case CURLE_SEND_ERROR:
            throw TransportError("Could not send to the game server: " +
                                 SystemReason(facts, "the connection failed") + ".");
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            throw TransportError(kCutShort);
        case CURLE_RECV_ERROR:
            // Over TLS a close without the closing message cuts the answer short.
            if (Mentions(facts.libraryText, "unexpected eof")) throw TransportError(kCutShort);
            throw TransportError("Could not receive from the game server: " +
                                 SystemReason(facts, "the connection failed"));
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            throw TransportError("The game server's answer is not HTTP.");
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            throw TransportError(
                "Could not receive from the game server: the HTTP/2 stream "
                "failed (" +
                facts.libraryText + ").");
        case CURLE_URL_MALFORMAT:
            throw TransportError(
                "The page address could not be requested: it is not a valid "
                "address.");
        case CURLE_OUT_OF_MEMORY:
            throw std::bad_alloc();
        default:
            throw TransportError(
                "The game server could not be reached: " +
                (facts.libraryText.empty() ? curl_easy_strerror(facts.code) : facts.libraryText) +
                ".");
    }
}
