#pragma once
// Choice lists shared by every part of the program, and the file names beside them.

#include <string>
#include <vector>

#include "files/file_names.h"

extern const std::vector<std::string> FieldNumberChoices;  ///< "1" .. "18"
extern const std::vector<std::string> LevelChoices;        ///< "1" .. "20"
extern const std::vector<std::string> ResourceTypeNames;   ///< the four field types
