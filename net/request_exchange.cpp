#include "net/request_exchange.h"

#include "net/server_address.h"
#include "net/socket.h"

std::string RequestLine(const std::string& method, const std::string& path) {
    return method + " " + path + " HTTP/1.1";
}

std::string HostLine(const ServerAddress& address) { return "Host: " + HostHeaderValue(address); }

std::string RequestBytes(const std::vector<std::string>& headLines, const std::string& body) {
    std::string request;
    for (const std::string& line : headLines) request += line + "\r\n";
    request += "\r\n";
    return request + body;
}

std::string ExchangeRequest(const RequestContext& context,
                            const std::vector<std::string>& headLines, const std::string& body) {
    SocketClient client(context);
    // One send: the whole request leaves in as few packets (and TLS records) as it fits.
    client.SendBytes(RequestBytes(headLines, body));
    std::string answer = client.ReceiveRemainingLines();
    client.CloseConnection();
    return answer;
}
