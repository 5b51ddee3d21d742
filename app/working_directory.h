#pragma once

#include <string>

/// Creates "Logs" and "Queues" when missing and empties Logs/Login.log.
/// Returns a problem to tell the user once (the log is a link and will not be
/// written), or an empty text. Other failures go to the toolkit's log; start-up goes on.
std::string PrepareWorkingDirectory();
