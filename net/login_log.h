#pragma once
// The login log, Logs/Login.log: one time-stamped line per message.

#include <ctime>
#include <string>

/// Appends "[" + time + "]\t" + message + LF; a failure loses the line silently.
void WriteLoginLog(std::string message);
/// Local time of day as "%H:%M:%S".
std::string FormatTimeStamp(std::time_t when);
