#pragma once
// The world's command line.

#include <string>

#include "http_server.h"

struct CommandLine {
    std::string worldFile;
    std::string logFile;
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    HttpServerOptions server;
    bool frozen = false;
    bool help = false;
    double advanceHours = 0.0;
    double sessionMinutes = 0.0;  ///< 0: sessions last as long as the server runs
    int adminPort = -1;           ///< -1: no admin port
};

/// The full option list that --help prints.
extern const char kUsage[];

/// Reads the options into line; on a mistake returns false with one line
/// saying what is wrong in error.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error);
