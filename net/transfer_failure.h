#pragma once
// A failed transfer in words: the library's code and what the transfer saw,
// turned into the exception and the message the user gets.

#include <curl/curl.h>

#include <string>

#include "net/proxy_choice.h"
#include "net/server_settings.h"

struct TransferFacts {
    CURLcode code = CURLE_OK;
    std::string libraryText;    ///< the library's error buffer
    long systemError = 0;       ///< errno of the failed socket call, 0 when none
    long verifyResult = 0;      ///< the certificate check's verdict (0: fine)
    long connectAnswer = 0;     ///< the proxy's answer to CONNECT, 0 when none
    long proxyError = 0;        ///< the library's CURLproxycode
    bool lookedUp = false;      ///< the server's (or proxy's) name has been resolved
    bool connected = false;     ///< the connection was made and ready for the request
    bool tooLarge = false;      ///< the answer passed the size limit
    bool flowTooLarge = false;  ///< ... or rather the answers of its flow together did
    int elapsedMs = 0;
};

/// Throws the exception for the failure: ProxyError when the proxy failed,
/// AnswerTooLarge for an answer over the limit, TransportError otherwise.
[[noreturn]] void ThrowTransferFailure(const TransferFacts& facts, const ServerAddress& address,
                                       const TransportLimits& limits, const ProxyChoice& proxy);
/// The proxy's answer to a request that went through it, 407 asking for
/// credentials, as a ProxyError.
[[noreturn]] void ThrowProxyAnswer(long status, const ProxyChoice& proxy);
