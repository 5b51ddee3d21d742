#pragma once

#include <stdexcept>
#include <string>

/// The game server could not be reached or stopped answering; what() says why.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The login page did not offer the form the login needs.
class LoginPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
