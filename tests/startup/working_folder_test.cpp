/*
 * Checks which folder the desktop start uses for given values of XDG_DATA_HOME and HOME. Each
 * table row is handed to DesktopFolder as plain arguments, so the process's own environment is
 * neither read nor changed.
 */
#include "app/working_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FolderCase {
    std::string name;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class DesktopFolderTable : public ::testing::TestWithParam<FolderCase> {};

// nullptr is an unset variable, "" one that is set but empty. A relative "data" is passed over in
// favour of HOME, while a relative "home" leaves nothing to fall back on and gives "".
const FolderCase FolderCases[] = {
    {"FromXdgDataHome", "/data", "/home/ada", "/data/quorvel-bot"},
    {"FromHome", nullptr, "/home/ada", "/home/ada/.local/share/quorvel-bot"},
    {"EmptyXdgDataHomeIgnored", "", "/home/ada", "/home/ada/.local/share/quorvel-bot"},
    {"RelativeXdgDataHomeIgnored", "data", "/home/ada", "/home/ada/.local/share/quorvel-bot"},
    {"RelativeHomeIgnored", nullptr, "home", ""},
    {"NeitherKnown", nullptr, nullptr, ""},
};

TEST_P(DesktopFolderTable, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(DesktopFolder(c.xdgDataHome, c.home), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, DesktopFolderTable, ::testing::ValuesIn(FolderCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return info.param.name;
                         });

}  // namespace
