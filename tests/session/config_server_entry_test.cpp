// Remembering the game server adds one line to config.ini: every entry the
// player wrote reads as before, and a file the program may not replace safely
// is left as it is.
#include "session/config_server_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "session/config_reader.h"
#include "session_fixture.h"

namespace {

namespace fs = std::filesystem;

// The port differs from the https default of 443, so the written entry has to carry it.
const ServerAddress Game{"game.example", 8443, true};
// Must stay above AppendCases, whose rows are built from it during start-up; globals in one source
// file are initialized from top to bottom.
const std::string Entry = "Server:https://game.example:8443;";

// A file that cannot be opened gives the same empty string as an empty file.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct AppendCase {
    const char* name;
    std::optional<std::string> before;  ///< nothing: no config.ini
    std::string after;
    std::optional<std::string> password;  ///< as it reads before and after
};

void PrintTo(const AppendCase& c, std::ostream* out) { *out << c.name; }

// An open value is closed with a semicolon before the new line is added. Otherwise "Password:p@ss
// word&1" would run on through the line end and swallow the server entry up to its semicolon. A
// text whose last value is closed gets at most a line end. The added line ends follow the file's
// own style, so a CRLF file gets CRLF.
const AppendCase AppendCases[] = {
    {"Missing", std::nullopt, Entry + "\n", std::nullopt},
    {"EndsInALineEnd", "Username:ada;\n", "Username:ada;\n" + Entry + "\n", std::nullopt},
    {"NoLineEnd", "Username:ada;", "Username:ada;\n" + Entry + "\n", std::nullopt},
    {"UnterminatedPassword", "Username:ada;\nPassword:p@ss word&1",
     "Username:ada;\nPassword:p@ss word&1;\n" + Entry + "\n", "p@ss word&1"},
    // The line end belongs to the password as the program reads it, and stays in it.
    {"UnterminatedPasswordAndLineEnd", "Password:my secret\n",
     "Password:my secret\n;\n" + Entry + "\n", "my secret\n"},
    {"EmptyUnterminatedValue", "Password:", "Password:;\n" + Entry + "\n", ""},
    {"CrLf", "Username:ada;\r\nPassword:pw;\r\n",
     "Username:ada;\r\nPassword:pw;\r\n" + Entry + "\r\n", "pw"},
    {"CrLfUnterminated", "Username:ada;\r\nPassword:pw",
     "Username:ada;\r\nPassword:pw;\r\n" + Entry + "\r\n", "pw"},
};

class AppendServerEntryTest : public SessionTest, public testing::WithParamInterface<AppendCase> {};

TEST_P(AppendServerEntryTest, AddsTheLineAndEveryOtherEntryReadsAsBefore) {
    const AppendCase& c = GetParam();
    if (c.before) {
        std::ofstream("config.ini", std::ios::binary) << *c.before;
        // Gives the file mode 0640 whatever the umask is. That differs from the 0600 expected of a
        // new file, so a replacement that lost the old mode would show.
        fs::permissions("config.ini",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    const Config before = ReadConfig();
    EXPECT_EQ(before.password, c.password);
    // An empty string is the success result; a refusal returns its reason as text.
    EXPECT_EQ(AppendServerEntry(Game), "");
    EXPECT_EQ(FileText("config.ini"), c.after);
    const Config after = ReadConfig();
    EXPECT_EQ(after.serverEntry, "https://game.example:8443");
    EXPECT_EQ(after.userName, before.userName);
    EXPECT_EQ(after.password, c.password);
    EXPECT_EQ(after.Problem(), "");
    // A new file is the owner's alone; an old one keeps its mode.
    struct stat info {};
    ASSERT_EQ(::stat("config.ini", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.before ? 0640u : 0600u);
    EXPECT_EQ(info.st_nlink, 1u);
    // Counts the directory's entries, hidden ones included, so a temporary file left behind would
    // make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
        << "config.ini and Logs, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Files, AppendServerEntryTest, testing::ValuesIn(AppendCases),
                         [](const testing::TestParamInfo<AppendCase>& info) {
                             return info.param.name;
                         });

/// A config.ini the program must not replace, and what the refusal says.
struct RefusedCase {
    const char* name;
    void (*make)();
    const char* problemHas;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Each row needs its own reason in the answer. An entry added behind a NUL byte would never be
// read, because the reader stops there. The last row is 13 + MaxConfigBytes - 20 bytes, 7 below
// the limit: small enough to read, but the 33-byte entry no longer fits.
const RefusedCase RefusedCases[] = {
    {"SymbolicLink",
     [] {
         std::ofstream("elsewhere.ini", std::ios::binary) << "Username:ada;\n";
         fs::create_symlink("elsewhere.ini", "config.ini");
     },
     "symbolic link"},
    {"SecondName",
     [] {
         std::ofstream("config.ini", std::ios::binary) << "Username:ada;\n";
         fs::create_hard_link("config.ini", "elsewhere.ini");
     },
     "more than one name"},
    {"Fifo", [] { ::mkfifo("config.ini", 0600); }, "not a plain file"},
    {"NulByte",
     [] { std::ofstream("config.ini", std::ios::binary) << std::string("Username:ada;\0x", 15); },
     "NUL"},
    {"LargerThan64KiB",
     [] {
         std::ofstream("config.ini", std::ios::binary)
             << "Username:ada;" + std::string(MaxConfigBytes, ' ');
     },
     "larger than 64 KiB"},
    {"WouldGrowPast64KiB",
     [] {
         std::ofstream("config.ini", std::ios::binary)
             << "Username:ada;" + std::string(MaxConfigBytes - 20, ' ');
     },
     "grow past 64 KiB"},
};

class RefusedServerEntryTest : public SessionTest,
                               public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedServerEntryTest, LeavesTheFileAsItWasAndSaysWhy) {
    GetParam().make();
    // Takes a snapshot of names and contents to compare before and after. symlink_status looks at
    // the link itself, so a link replaced by a plain copy would change from "(special)" to text,
    // and the FIFO is never opened, which would block without a writer.
    const auto state = [] {
        std::string text;
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename() != "Logs")
                text += entry.path().filename().string() + "=" +
                        (fs::is_regular_file(fs::symlink_status(entry))
                             ? FileText(entry.path().string())
                             : std::string("(special)")) +
                        "\n";
        return text;
    };
    const std::string before = state();
    const std::string problem = AppendServerEntry(Game);
    EXPECT_NE(problem.find(GetParam().problemHas), std::string::npos) << problem;
    EXPECT_EQ(state(), before);
}

// The prefix Files may be used again because the fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Files, RefusedServerEntryTest, testing::ValuesIn(RefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return info.param.name;
                         });

// Works on text alone, without a file. The old entry is not removed or edited; the new one takes
// effect because it comes later and the last Server entry wins.
TEST(TextWithServerEntry, ANewServerEntryWinsOverAnOldOne) {
    std::string result;
    ASSERT_TRUE(TextWithServerEntry("Server:old.example;\n", Game, result));
    EXPECT_EQ(result, "Server:old.example;\n" + Entry + "\n");
    EXPECT_EQ(ParseConfigText(result).server, "https://game.example:8443");
}

}  // namespace
