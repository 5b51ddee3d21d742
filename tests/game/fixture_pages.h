#pragma once
// Reads the saved game pages under tests/data/game.

#include <fstream>
#include <sstream>
#include <string>

/// The whole fixture page, or "" when it is missing (the caller's checks then fail).
inline std::string FixturePage(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA_DIR) + "/game/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
