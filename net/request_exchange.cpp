#include "net/request_exchange.h"

#include "net/server_address.h"
#include "net/socket.h"

std::string RequestLine(const std::string& method, const std::string& path) {
    return method + " " + path + " HTTP/1.1";
}

std::string HostLine(const ServerAddress& address) { return "Host: " + HostHeaderValue(address); }

std::string ExchangeRequest(const RequestContext& context, const std::vector<std::string>& lines) {
    SocketClient client(context);
    for (const std::string& line : lines) client.SendTextLine(line);
    std::string answer = client.ReceiveRemainingLines();
    client.CloseConnection();
    return answer;
}
