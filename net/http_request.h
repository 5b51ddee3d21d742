#pragma once

#include <string>
#include <vector>

/// One request to the game server. The library adds the Host header and the
/// encodings it decodes; `headers` come after them, in this order.
struct HttpRequest {
    std::string method = "GET";
    std::string target;  ///< path and query, e.g. "/dorf1.php"
    std::vector<std::string> headers;
    std::string body;
};
