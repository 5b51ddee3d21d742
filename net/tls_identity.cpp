#include "net/tls_identity.h"

#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <vector>

namespace {
using HostList = std::vector<std::string>;
using SharedState = std::shared_ptr<TlsConnectionState>;

void FreeState(void*, void* state, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<SharedState*>(state);
}

int StateIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeState);
    return index;
}

SharedState StateOf(const SSL* ssl) {
    const auto* state =
        static_cast<const SharedState*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), StateIndex()));
    return state ? *state : nullptr;
}

bool IsIpAddress(const std::string& host) {
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

/// "localhost." is the same host as "localhost".
std::string WithoutTrailingDot(std::string host) {
    if (!host.empty() && host.back() == '.') host.pop_back();
    return host;
}

bool NamesHost(X509* certificate, const std::string& host) {
    if (IsIpAddress(host)) return X509_check_ip_asc(certificate, host.c_str(), 0) == 1;
    const std::string name = WithoutTrailingDot(host);
    return X509_check_host(
               certificate, name.data(), name.size(),
               X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS,
               nullptr) == 1;
}

/// At the server's own certificate: one of the hosts must be in its subjectAltName.
int VerifyNames(int preverified, X509_STORE_CTX* store) {
    if (!preverified || X509_STORE_CTX_get_error_depth(store) != 0) return preverified;
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const SharedState state = ssl ? StateOf(ssl) : nullptr;
    if (!state) return preverified;
    X509* certificate = X509_STORE_CTX_get_current_cert(store);
    for (const std::string& host : state->hosts)
        if (NamesHost(certificate, host)) return 1;
    X509_STORE_CTX_set_error(store, X509_V_ERR_HOSTNAME_MISMATCH);
    return 0;
}

/// Notes the server's closing message when it arrives.
void WatchAlerts(const SSL* ssl, int where, int alert) {
    if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (alert & 0xFF) != SSL_AD_CLOSE_NOTIFY)
        return;
    if (const SharedState state = StateOf(ssl)) state->closeNotified = true;
}

/// Called for every new TLS connection of the handle, the proxy's included.
CURLcode InstallCheck(CURL*, void* context, void* hosts) {
    auto* ssl = static_cast<SSL_CTX*>(context);
    auto state = std::make_shared<TlsConnectionState>();
    state->hosts = *static_cast<const HostList*>(hosts);
    SSL_CTX_set_ex_data(ssl, StateIndex(), new SharedState(state));
    SSL_CTX_set_verify(ssl, SSL_CTX_get_verify_mode(ssl), VerifyNames);
    SSL_CTX_set_info_callback(ssl, WatchAlerts);
    return CURLE_OK;
}

std::string HostOfLabel(const std::string& label) {
    std::string host = label.substr(0, label.rfind(':'));
    if (host.size() >= 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    return host;
}
}  // namespace

void RequireNamedCertificates(CURL* handle, const std::vector<std::string>& hosts) {
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, InstallCheck);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &hosts);
}

std::vector<std::string> CertificateHosts(const std::string& host, const std::string& proxyLabel) {
    std::vector<std::string> hosts = {host};
    if (!proxyLabel.empty()) hosts.push_back(HostOfLabel(proxyLabel));
    return hosts;
}

std::shared_ptr<const TlsConnectionState> CurrentTlsState(CURL* handle) {
    curl_tlssessioninfo* info = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info ||
        info->backend != CURLSSLBACKEND_OPENSSL || !info->internals)
        return nullptr;
    return StateOf(static_cast<const SSL*>(info->internals));
}
