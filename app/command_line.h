#pragma once
// The program's options, read before the display toolkit starts so that
// --help, --version and mistakes are answered without a window.

#include <string>

/// What the command line asks the program to do.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    Action action = Action::Run;
    std::string folder;    ///< --dir DIR; empty for the current folder
    bool desktop = false;  ///< --desktop: work in the per-user data folder
    std::string problem;   ///< why the options were refused
};

/// Reads the options; never prints and never touches the file system.
CommandLine ParseCommandLine(int argc, char** argv);

/// The text --help prints.
std::string UsageText();

/// "quorvel-bot VERSION".
std::string VersionText();
