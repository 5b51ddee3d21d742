#pragma once

/// Creates "Logs" and "Queues" when missing and empties Logs/Login.log.
/// Failures are reported through the toolkit's log; start-up goes on.
void PrepareWorkingDirectory();
