#pragma once
// The wording of the transport's messages.

#include <cstddef>
#include <string>

/// The system's text for an error number.
std::string SystemErrorText(int error);
/// "30 seconds", "1 second" or "250 milliseconds".
std::string DurationText(int ms);
