#pragma once
// What the library's TLS checks leave to us: the server's certificate must
// name the host in its subjectAltName (a certificate that names it only in its
// subject, the common name, is refused), and whether the server ended TLS with
// its closing message, which tells an answer that ends with the connection
// from one cut short.

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/// One TLS connection as seen from its handshake on.
struct TlsConnectionState {
    std::vector<std::string> hosts;  ///< what the certificate may name
    std::atomic<bool> closeNotified{false};
};

/// Adds the checks to every TLS handshake of the handle: the certificate must
/// name one of `hosts` (the game server, and an HTTPS proxy for the proxy's own
/// handshake). The list must live as long as the handle.
void RequireNamedCertificates(CURL* handle, const std::vector<std::string>& hosts);
/// The hosts whose certificates the handle may meet.
std::vector<std::string> CertificateHosts(const std::string& host, const std::string& proxyLabel);
/// The state of the TLS connection the handle uses now; null without one.
std::shared_ptr<const TlsConnectionState> CurrentTlsState(CURL* handle);
