#pragma once

#include <stdexcept>
#include <string>

#include "base/cancel_token.h"

/// The game server could not be reached or stopped answering; what() says why.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The answer grew past the size limit and was not read further.
class AnswerTooLarge : public TransportError {
public:
    using TransportError::TransportError;
};

/// The login page did not offer the form the login needs.
class LoginPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The proxy that should carry the requests could not be used; what() names
/// it and says why, never with its password.
class ProxyError : public TransportError {
public:
    using TransportError::TransportError;
};
