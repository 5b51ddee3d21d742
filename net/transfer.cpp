#include "net/transfer.h"

#include <cstdlib>
#include <optional>

#include "base/translate.h"
#include "net/tls_identity.h"
#include "net/transfer_failure.h"
#include "net/transport_error.h"
#include "net/transport_text.h"

namespace {
/// The library's own "Accept: */*" and "Expect: 100-continue" are left out: the
/// game server gets the headers it always got, and a post is never held back.
const char* const kSuppressedHeaders[] = {"Accept:", "Expect:"};

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

curl_slist* HeaderList(const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const char* header : kSuppressedHeaders) list = curl_slist_append(list, header);
    for (const std::string& header : headers) {
        // "Name:" with only blanks after it would remove the header; "Name;" sends it empty.
        const size_t colon = header.find(':');
        const bool empty = colon != std::string::npos &&
                           header.find_first_not_of(" \t", colon + 1) == std::string::npos;
        list = curl_slist_append(list, (empty ? header.substr(0, colon) + ";" : header).c_str());
    }
    return list;
}
}  // namespace

Transfer::Transfer(const RequestContext& context, const HttpRequest& request,
                   const ProxyChoice& proxy, CURLSH* share, size_t index)
    : handle_(curl_easy_init()),
      address_(context.server.address),
      limits_(context.server.limits),
      proxy_(proxy),
      answer_(context.server.limits.maxAnswerBytes, *context.answers,
              context.server.limits.maxFlowBytes),
      started_(Clock::now()),
      lastActivity_(started_),
      index_(index) {
    if (!handle_) throw TransportError(Tr("Could not start a request: out of memory."));
    try {
        SetOptions(request, share);
    } catch (...) {
        curl_easy_cleanup(handle_);
        curl_slist_free_all(headers_);
        throw;
    }
}

Transfer::~Transfer() {
    if (multi_) curl_multi_remove_handle(multi_, handle_);
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
}

void Transfer::Start(CURLM* multi) {
    if (curl_multi_add_handle(multi, handle_) != CURLM_OK)
        throw TransportError(Tr("Could not start a request to the game server."));
    multi_ = multi;
    started_ = lastActivity_ = Clock::now();
}

size_t Transfer::IndexOf(CURL* handle) {
    char* transfer = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
    return reinterpret_cast<const Transfer*>(transfer)->index_;
}

void Transfer::SetOptions(const HttpRequest& request, CURLSH* share) {
    url_ = ServerOrigin(address_) + request.target;
    curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
    // The target goes out as the game's pages wrote it, "../" and all.
    curl_easy_setopt(handle_, CURLOPT_PATH_AS_IS, 1L);
    // Only the scheme of the Server: entry: never a quiet fall-back to plain HTTP.
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, address_.tls ? "https" : "http");
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION,
                     address_.tls ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
    // Wait for a connection that can carry several requests rather than open another.
    curl_easy_setopt(handle_, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_SHARE, share);
    curl_easy_setopt(handle_, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // A cancelled name lookup is left to finish on its own instead of being waited for.
    curl_easy_setopt(handle_, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
    if (limits_.connectMs > 0)
        curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectMs));
    if (limits_.requestMs > 0)
        curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.requestMs));
    // Every encoding the library decodes; the size limit counts the decoded bytes.
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");

    headers_ = HeaderList(request.headers);
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    if (request.method == "POST") {
        bodySize_ = request.body.size();
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request.body.c_str());
    }

    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle_, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(handle_, CURLOPT_PREREQDATA, this);
    SetTls();
    SetProxy();
}

void Transfer::SetTls() {
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // The trust store OpenSSL itself would use: SSL_CERT_FILE and SSL_CERT_DIR
    // when set, the system's otherwise.
    const std::string file = EnvironmentValue("SSL_CERT_FILE");
    const std::string dir = EnvironmentValue("SSL_CERT_DIR");
    if (!file.empty()) {
        curl_easy_setopt(handle_, CURLOPT_CAINFO, file.c_str());
        curl_easy_setopt(handle_, CURLOPT_PROXY_CAINFO, file.c_str());
    }
    if (!dir.empty()) {
        curl_easy_setopt(handle_, CURLOPT_CAPATH, dir.c_str());
        curl_easy_setopt(handle_, CURLOPT_PROXY_CAPATH, dir.c_str());
    }
    certificateHosts_ = CertificateHosts(address_.host, proxy_.url.empty() ? "" : proxy_.label);
    RequireNamedCertificates(handle_, certificateHosts_);
}

void Transfer::SetProxy() {
    // Set either way: "" keeps the library from reading the environment itself.
    curl_easy_setopt(handle_, CURLOPT_PROXY, proxy_.url.c_str());
    curl_easy_setopt(handle_, CURLOPT_NOPROXY, "");
    curl_easy_setopt(handle_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
}

Transfer::Clock::time_point Transfer::IdleDeadline() const {
    if (!connected_ || limits_.receiveIdleMs <= 0) return Clock::time_point::max();
    return lastActivity_ + std::chrono::milliseconds(limits_.receiveIdleMs);
}

void Transfer::ThrowIdleFailure() const {
    const bool sending = uploaded_ < static_cast<curl_off_t>(bodySize_);
    const std::string limit = DurationText(limits_.receiveIdleMs);
    // TRANSLATORS: %s is a time, such as "30 seconds".
    if (sending)
        throw TransportError(
            Fill(Tr("The game server did not take the request within %s."), {limit}));
    // TRANSLATORS: %s is a time, such as "30 seconds".
    throw TransportError(Fill(Tr("The game server did not answer within %s."), {limit}));
}

long Transfer::InfoLong(CURLINFO info) const {
    long value = 0;
    curl_easy_getinfo(handle_, info, &value);
    return value;
}

size_t Transfer::NewConnections() const {
    return static_cast<size_t>(InfoLong(CURLINFO_NUM_CONNECTS));
}

bool Transfer::Multiplexed() const {
    return InfoLong(CURLINFO_HTTP_VERSION) >= CURL_HTTP_VERSION_2_0;
}

std::string Transfer::Finish(CURLcode code) {
    if (code == CURLE_OK) {
        // Without a tunnel a proxy answers for the server; 407 is always its own.
        const long status = InfoLong(CURLINFO_RESPONSE_CODE);
        if (!proxy_.url.empty() && status == 407) ThrowProxyAnswer(status, proxy_);
        // Over TLS an answer that ends with the connection is whole only when
        // the server said goodbye; a bare close may be a cut.
        if (!address_.tls || !BodyEndedByClose() || (tlsState_ && tlsState_->closeNotified))
            return answer_.Take();
        code = CURLE_PARTIAL_FILE;
    }
    TransferFacts facts;
    facts.code = code;
    facts.libraryText = errorText_;
    facts.systemError = InfoLong(CURLINFO_OS_ERRNO);
    facts.verifyResult = InfoLong(CURLINFO_SSL_VERIFYRESULT);
    facts.connectAnswer = InfoLong(CURLINFO_HTTP_CONNECTCODE);
    facts.proxyError = InfoLong(CURLINFO_PROXY_ERROR);
    curl_off_t lookup = 0;
    curl_easy_getinfo(handle_, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    facts.lookedUp = lookup > 0;
    facts.connected = connected_;
    facts.tooLarge = tooLarge_;
    facts.flowTooLarge = answer_.FlowFull();
    facts.elapsedMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count());
    ThrowTransferFailure(facts, address_, limits_, proxy_);
}

bool Transfer::BodyEndedByClose() const {
    const std::string_view head = answer_.Head();
    const long status = InfoLong(CURLINFO_RESPONSE_CODE);
    if (head.compare(0, 7, "HTTP/1.") != 0 || status < 200 || status == 204 || status == 304)
        return false;
    curl_off_t length = -1;
    curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const std::optional<std::string> coding = HeaderValue(head, "Transfer-Encoding");
    return length < 0 && !(coding && coding->find("chunked") != std::string::npos);
}

size_t Transfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    transfer->lastActivity_ = Clock::now();
    if (!transfer->tlsState_ && transfer->address_.tls)
        transfer->tlsState_ = CurrentTlsState(transfer->handle_);
    if (transfer->answer_.AddHeaderLine(std::string_view(data, size * count))) return size * count;
    transfer->tooLarge_ = true;
    return 0;
}

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    transfer->lastActivity_ = Clock::now();
    curl_off_t expected = -1;
    curl_easy_getinfo(transfer->handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    if (transfer->answer_.AddBody(std::string_view(data, size * count), expected))
        return size * count;
    transfer->tooLarge_ = true;
    return 0;
}

int Transfer::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                         curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(self);
    if (downloaded != transfer->downloaded_ || uploaded != transfer->uploaded_) {
        transfer->downloaded_ = downloaded;
        transfer->uploaded_ = uploaded;
        transfer->lastActivity_ = Clock::now();
    }
    return 0;
}

int Transfer::OnConnected(void* self, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(self);
    transfer->connected_ = true;
    transfer->lastActivity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}
