/*
 * Fills the shared choice lists once at start-up; the number lists count from 1, so the entry at
 * index 0 reads "1".
 */
#include "game/constants.h"

namespace {
std::vector<std::string> NumberTexts(int last) {
    std::vector<std::string> texts;
    for (int n = 1; n <= last; ++n) texts.push_back(std::to_string(n));
    return texts;
}
}  // namespace

const std::vector<std::string> FieldNumberChoices = NumberTexts(18);
const std::vector<std::string> LevelChoices = NumberTexts(20);
const std::vector<std::string> ResourceTypeNames = {"Woodcutter", "Clay Pit", "Iron Mine",
                                                    "Wheat Field"};
