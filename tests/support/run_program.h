#pragma once
// Runs a helper program (openssl, curl) for a test and collects what it prints.

#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;   ///< -1 when it did not exit in time, died by a signal or did not start
    std::string output;  ///< standard output
    std::string errorOutput;
};

/// Runs arguments[0], found on PATH, with the arguments and no shell; it is
/// killed when it runs longer than limitMs.
ProgramRun RunProgram(const std::vector<std::string>& arguments, int limitMs = 20000);
