#include "net/transfer_failure.h"

#include <openssl/x509.h>

#include "base/size_text.h"
#include "base/translate.h"
#include "net/transport_error.h"
#include "net/transport_text.h"

namespace {

bool Mentions(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

/// The system's reason for the failure, else that the connection failed.
std::string SystemReason(const TransferFacts& facts) {
    return facts.systemError != 0 ? SystemErrorText(static_cast<int>(facts.systemError))
                                  : Tr("the connection failed");
}

[[noreturn]] void ThrowCutShort() {
    throw TransportError(
        Tr("The game server closed the connection before the answer was complete."));
}

[[noreturn]] void ThrowProxy(const ProxyChoice& proxy, const std::string& reason) {
    if (proxy.label.empty())
        // TRANSLATORS: where the proxy was set, such as "the Proxy: entry of config.ini",
        // then why it failed.
        throw ProxyError(Fill(Tr("Could not reach the game server through the proxy named by "
                                 "%s: %s."),
                              {proxy.source, reason}));
    // TRANSLATORS: the proxy's host:port, where it was set, such as "the Proxy: entry of
    // config.ini", then why it failed.
    throw ProxyError(Fill(Tr("Could not reach the game server through the proxy %s named by "
                             "%s: %s."),
                          {proxy.label, proxy.source, reason}));
}

/// The failures that are the proxy's; returns when the failure is not.
void ThrowIfProxyFailed(const TransferFacts& facts, const TransportLimits& limits,
                        const ProxyChoice& proxy) {
    if (proxy.url.empty()) return;
    // Some proxies answer a wrong password with 401 instead of 407.
    if (facts.connectAnswer == 407 || facts.connectAnswer == 401) ThrowProxyAnswer(407, proxy);
    if (facts.connectAnswer != 0 && (facts.connectAnswer < 200 || facts.connectAnswer > 299))
        // TRANSLATORS: %s is the proxy's HTTP status, such as 403.
        ThrowProxy(proxy, Fill(Tr("the proxy refused the connection (answer %s)"),
                               {std::to_string(facts.connectAnswer)}));
    switch (facts.code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
            ThrowProxy(proxy, Tr("the proxy's name could not be looked up"));
        case CURLE_COULDNT_CONNECT:
            ThrowProxy(proxy,
                       // TRANSLATORS: %s is the system's reason.
                       Fill(Tr("the proxy could not be reached: %s"), {SystemReason(facts)}));
        case CURLE_PROXY:
            switch (facts.proxyError) {
                case CURLPX_NO_AUTH:
                case CURLPX_REQUEST_FAILED:
                case CURLPX_USER_REJECTED:
                case CURLPX_BAD_VERSION:
                    ThrowProxyAnswer(407, proxy);
                case CURLPX_REPLY_CONNECTION_REFUSED:
                    ThrowProxy(proxy, Tr("the game server refused the proxy's connection"));
                case CURLPX_REPLY_NOT_ALLOWED:
                    ThrowProxy(proxy,
                               Tr("the proxy does not allow connections to the game server"));
                default:
                    // TRANSLATORS: %s is the network library's own words.
                    ThrowProxy(proxy, Fill(Tr("the proxy failed (%s)"), {facts.libraryText}));
            }
        case CURLE_OPERATION_TIMEDOUT:
            if (!facts.connected && facts.elapsedMs < limits.requestMs)
                ThrowProxy(proxy,
                           // TRANSLATORS: %s is a time, such as "10 seconds".
                           Fill(Tr("no connection within %s"), {DurationText(limits.connectMs)}));
            return;
        default:
            return;
    }
}

[[noreturn]] void ThrowTimeOut(const TransferFacts& facts, const ServerAddress& address,
                               const TransportLimits& limits) {
    const bool requestEnded = limits.requestMs > 0 && facts.elapsedMs >= limits.requestMs;
    if (facts.connected || requestEnded)
        // TRANSLATORS: %s is a time, such as "60 seconds".
        throw TransportError(Fill(Tr("The game server did not finish its answer within %s."),
                                  {DurationText(limits.requestMs)}));
    if (!facts.lookedUp)
        throw TransportError(
            // TRANSLATORS: the game server's host name, then a time, such as "10 seconds".
            Fill(Tr("Could not find the game server %s: the name lookup took longer than %s."),
                 {address.host, DurationText(limits.connectMs)}));
    throw TransportError(
        // TRANSLATORS: the game server's host:port, then a time, such as "10 seconds".
        Fill(Tr("Could not connect to %s: the game server did not answer within %s."),
             {AddressLabel(address), DurationText(limits.connectMs)}));
}

[[noreturn]] void ThrowTlsFailure(const TransferFacts& facts, const ServerAddress& address) {
    const std::string server = AddressLabel(address);
    // A server speaking plain HTTP answers the TLS hello with text, which TLS
    // reads as a record of an unknown version.
    if (Mentions(facts.libraryText, "wrong version number") ||
        Mentions(facts.libraryText, "packet length too long"))
        // TRANSLATORS: in this and the next two texts: %s is the game server's host:port.
        throw TransportError(Fill(Tr("Could not set up a secure connection to %s: the server "
                                     "answers in plain HTTP. Use an address that starts with "
                                     "http:// instead."),
                                  {server}));
    if (facts.systemError != 0 || Mentions(facts.libraryText, "SSL_ERROR_SYSCALL") ||
        Mentions(facts.libraryText, "unexpected eof"))
        throw TransportError(Fill(
            Tr("Could not set up a secure connection to %s: the server closed the connection."),
            {server}));
    // The second value is the network library's own words.
    throw TransportError(
        Fill(Tr("Could not set up a secure connection to %s: %s."), {server, facts.libraryText}));
}
}  // namespace

void ThrowProxyAnswer(long status, const ProxyChoice& proxy) {
    if (status == 407)
        ThrowProxy(proxy, Tr("the proxy asks for a user name and password; give them in the "
                             "Proxy: entry as scheme://user:password@host:port"));
    // TRANSLATORS: %s is the proxy's HTTP status, such as 502.
    ThrowProxy(proxy, Fill(Tr("the proxy answered %s"), {std::to_string(status)}));
}

void ThrowTransferFailure(const TransferFacts& facts, const ServerAddress& address,
                          const TransportLimits& limits, const ProxyChoice& proxy) {
    if (facts.tooLarge && facts.flowTooLarge)
        // TRANSLATORS: %s is a size, such as "64 MiB".
        throw AnswerTooLarge(Fill(Tr("The page could not be read: the game server's answers "
                                     "were too large (more than %s at once)."),
                                  {SizeText(limits.maxFlowBytes)}));
    if (facts.tooLarge)
        // TRANSLATORS: %s is a size, such as "16 MiB".
        throw AnswerTooLarge(Fill(Tr("The page could not be read: the game server's answer was "
                                     "too large (more than %s)."),
                                  {SizeText(limits.maxAnswerBytes)}));
    ThrowIfProxyFailed(facts, limits, proxy);
    switch (facts.code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            throw TransportError(
                // TRANSLATORS: %s is the game server's host name.
                Fill(Tr("Could not find the game server %s: no address is known for this name."),
                     {address.host}));
        case CURLE_COULDNT_CONNECT:
            // TRANSLATORS: the game server's host:port, then the system's reason.
            throw TransportError(Fill(Tr("Could not connect to %s: %s"),
                                      {AddressLabel(address), SystemReason(facts)}));
        case CURLE_OPERATION_TIMEDOUT:
            ThrowTimeOut(facts, address, limits);
        case CURLE_PEER_FAILED_VERIFICATION:
            throw TransportError(Fill(
                // TRANSLATORS: the certificate library's own words (English), then the host.
                Tr("The game server's identity could not be verified: %s (%s)."),
                {facts.verifyResult != X509_V_OK ? X509_verify_cert_error_string(facts.verifyResult)
                                                 : "hostname mismatch",
                 address.host}));
        case CURLE_SSL_CONNECT_ERROR:
            ThrowTlsFailure(facts, address);
        case CURLE_SEND_ERROR:
            throw TransportError(
                // TRANSLATORS: %s is the system's reason.
                Fill(Tr("Could not send to the game server: %s."), {SystemReason(facts)}));
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            ThrowCutShort();
        case CURLE_RECV_ERROR:
            // Over TLS a close without the closing message cuts the answer short.
            if (Mentions(facts.libraryText, "unexpected eof")) ThrowCutShort();
            throw TransportError(
                // TRANSLATORS: %s is the system's reason.
                Fill(Tr("Could not receive from the game server: %s"), {SystemReason(facts)}));
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            throw TransportError(Tr("The game server's answer is not HTTP."));
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            // TRANSLATORS: %s is the network library's own words.
            throw TransportError(
                Fill(Tr("Could not receive from the game server: the HTTP/2 stream failed (%s)."),
                     {facts.libraryText}));
        case CURLE_URL_MALFORMAT:
            throw TransportError(
                Tr("The page address could not be requested: it is not a valid address."));
        case CURLE_OUT_OF_MEMORY:
            throw std::bad_alloc();
        default:
            // TRANSLATORS: %s is the network library's own words.
            throw TransportError(Fill(
                Tr("The game server could not be reached: %s."),
                {facts.libraryText.empty() ? curl_easy_strerror(facts.code) : facts.libraryText}));
    }
}
