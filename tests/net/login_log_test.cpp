#include "net/login_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "net_fixture.h"

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {
TEST(LoginLogTimeStamp, IsTheLocalTimeOfDayWithTwoDigitsEach) {
    std::tm morning{};
    morning.tm_year = 2024 - 1900;
    morning.tm_mon = 5;
    morning.tm_mday = 1;
    morning.tm_hour = 9;
    morning.tm_min = 5;
    morning.tm_sec = 3;
    morning.tm_isdst = -1;
    EXPECT_EQ(FormatTimeStamp(std::mktime(&morning)), "09:05:03");
    morning.tm_hour = 23;
    morning.tm_min = 59;
    morning.tm_sec = 59;
    morning.tm_isdst = -1;
    EXPECT_EQ(FormatTimeStamp(std::mktime(&morning)), "23:59:59");
}

TEST(LoginLog, AppendsOneStampedLinePerCall) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    WriteLoginLog("first");
    WriteLoginLog("a=&b=&c=jo&d=********&e=&f=");
    const std::string log = ReadWholeFile("Logs/Login.log");
    EXPECT_THAT(
        log, MatchesRegex("\\[[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\]\tfirst\n"
                          "\\[[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\\]\ta=&b=&c=jo&d=\\*{8}&e=&f=\n"));
    EXPECT_THAT(LoginLogMessages(), ElementsAre("first", "a=&b=&c=jo&d=********&e=&f="));
}

TEST(LoginLog, AppendsToWhatIsThere) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    {
        std::ofstream earlier("Logs/Login.log");
        earlier << "[00:00:00]\tearlier\n";
    }
    WriteLoginLog("later");
    EXPECT_THAT(LoginLogMessages(), ElementsAre("earlier", "later"));
}

struct MessageCase {
    const char* name;
    std::string message;
    std::string logged;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

const MessageCase kMessageCases[] = {
    {"Plain", "a=&b=&c=jo&d=********&e=&f=", "a=&b=&c=jo&d=********&e=&f="},
    {"LineBreaksStayInTheLine", "x\r\n[00:00:00]\tIncorrect password\n",
     "x\\r\\n[00:00:00]\\x09Incorrect password\\n"},
    {"ControlBytesAsHexEscapes", std::string("\t\0\x0b\x0c\x7f", 5), "\\x09\\x00\\x0b\\x0c\\x7f"},
    {"TerminalCommandsCannotReachTheTerminal", "\x1b]0;PWNED\x07\x1b[2J",
     "\\x1b]0;PWNED\\x07\\x1b[2J"},
    {"OtherBytesAsTheyAre", "\xff\xa0\"< \\x1b~ caf\xc3\xa9 \xe2\x80\xa6",
     "\xff\xa0\"< \\x1b~ caf\xc3\xa9 \xe2\x80\xa6"},
    {"Utf8C1Controls",
     "a\xc2\x85"
     "b\xc2\x9b"
     "c\xc2\x80",
     "a\\u0085b\\u009bc\\u0080"},
    {"StrayC1BytesOfLatinOneText", "caf\xe9\x9b[2J\x85", "caf\xe9\\x9b[2J\\x85"},
    {"DirectionCharacters",
     "x\xe2\x80\xae"
     "evil\xe2\x80\xac\xe2\x81\xa6y\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
     "x\\u202eevil\\u202c\\u2066y\\u2069\\u200f\\u061c"},
    {"CharacterCutByTheLimit", std::string(LoggedMessageLimit - 1, 'a') + "\xc2\x85",
     std::string(LoggedMessageLimit - 1, 'a') + "\xc2... (" +
         std::to_string(LoggedMessageLimit + 1) + " bytes)"},
    {"AtTheLimit", std::string(LoggedMessageLimit, 'a'), std::string(LoggedMessageLimit, 'a')},
    {"BeyondTheLimitCut", std::string(LoggedMessageLimit + 1, 'a'),
     std::string(LoggedMessageLimit, 'a') + "... (" + std::to_string(LoggedMessageLimit + 1) +
         " bytes)"},
};

class LoginLogMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LoginLogMessage, IsWrittenAsOneBoundedLine) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    WriteLoginLog(GetParam().message);
    EXPECT_THAT(LoginLogMessages(), ElementsAre(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Messages, LoginLogMessage, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LoginLog, IsCreatedReadableByTheUserAlone) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    const mode_t previous = umask(022);
    WriteLoginLog("first");
    umask(previous);
    struct stat info {};
    ASSERT_EQ(stat("Logs/Login.log", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct NameLimitCase {
    size_t names;
    size_t namesLogged;
    std::string lastLine;
};

void PrintTo(const NameLimitCase& c, std::ostream* out) { *out << c.names << " names"; }

class LoginLogNameLimit : public ::testing::TestWithParam<NameLimitCase> {};

TEST_P(LoginLogNameLimit, LogsTheFirstNamesThenCountsTheRest) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    std::vector<std::string> names;
    for (size_t i = 0; i < GetParam().names; ++i) names.push_back("n" + std::to_string(i));
    {
        LoginLogSession log;
        log.WriteInputNames(names);
        log.Write("after");
    }
    std::vector<std::string> expected(names.begin(), names.begin() + GetParam().namesLogged);
    if (!GetParam().lastLine.empty()) expected.push_back(GetParam().lastLine);
    expected.push_back("after");
    EXPECT_EQ(LoginLogMessages(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LoginLogNameLimit,
    ::testing::Values(NameLimitCase{0, 0, ""}, NameLimitCase{3, 3, ""}, NameLimitCase{200, 200, ""},
                      NameLimitCase{201, 200, "1 more input names were left out of the log."},
                      NameLimitCase{1000000, 200,
                                    "999800 more input names were left out of the log."}),
    [](const ::testing::TestParamInfo<NameLimitCase>& info) {
        return std::to_string(info.param.names) + "Names";
    });

TEST(LoginLog, MissingDirectoryLosesTheLineQuietly) {
    ScratchDirectory scratch;
    ::testing::internal::CaptureStderr();
    WriteLoginLog("lost");
    LoginLogSession().WriteInputNames({"a", "b"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists("Logs"));
}

/// A file outside the working folder, named like the log, that the log must never touch.
class OutsideFile {
public:
    OutsideFile() {
        char pattern[] = "/tmp/quorvel-outside-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no outside folder");
        folder_ = pattern;
        std::ofstream(Path()) << "precious\n";
        chmod(Path().c_str(), 0644);
    }
    ~OutsideFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Folder() const { return folder_; }
    std::string Path() const { return folder_ + "/Login.log"; }
    /// True when the file has its content and mode as made.
    bool Untouched() const {
        struct stat info {};
        return ReadWholeFile(Path()) == "precious\n" && stat(Path().c_str(), &info) == 0 &&
               (info.st_mode & 07777) == 0644;
    }

private:
    std::string folder_;
};

TEST(LoginLog, NeverWritesOrEmptiesAFileThroughALink) {
    const struct {
        const char* name;
        std::function<void(const OutsideFile&)> makeLink;
    } cases[] = {
        {"LogIsALink",
         [](const OutsideFile& f) {
             mkdir("Logs", 0700);
             ASSERT_EQ(symlink(f.Path().c_str(), "Logs/Login.log"), 0);
         }},
        {"LogFolderIsALink",
         [](const OutsideFile& f) { ASSERT_EQ(symlink(f.Folder().c_str(), "Logs"), 0); }},
        {"LogHasASecondName",
         [](const OutsideFile& f) {
             mkdir("Logs", 0700);
             ASSERT_EQ(link(f.Path().c_str(), "Logs/Login.log"), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        OutsideFile outside;
        c.makeLink(outside);
        LoginLogOpening opening = LoginLogOpening::Opened;
        EXPECT_EQ(OpenLoginLog(true, opening), -1);
        EXPECT_EQ(opening, LoginLogOpening::Link);
        WriteLoginLog("cookie: sid=abc");
        {
            LoginLogSession log;
            log.WriteInputNames({"name", "password"});
        }
        EXPECT_TRUE(outside.Untouched()) << ReadWholeFile(outside.Path());
    }
}

TEST(LoginLog, StartEmptiesTheLogAndMakesItTheUsersAlone) {
    ScratchDirectory scratch;
    mkdir("Logs", 0700);
    std::ofstream("Logs/Login.log") << "[10:00:00]\told line\n";
    chmod("Logs/Login.log", 0644);
    LoginLogOpening opening = LoginLogOpening::Link;
    const int fd = OpenLoginLog(true, opening);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(opening, LoginLogOpening::Opened);
    EXPECT_EQ(ReadWholeFile("Logs/Login.log"), "");
    struct stat info {};
    ASSERT_EQ(stat("Logs/Login.log", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(LoginLog, AFifoInPlaceOfTheLogLosesTheLinesWithoutWaiting) {
    ScratchDirectory scratch;
    mkdir("Logs", 0700);
    ASSERT_EQ(mkfifo("Logs/Login.log", 0600), 0);
    LoginLogOpening opening = LoginLogOpening::Opened;
    EXPECT_EQ(OpenLoginLog(true, opening), -1);  // with no reader, a blocking open would hang
    EXPECT_EQ(opening, LoginLogOpening::Unavailable);
    WriteLoginLog("lost");
}
}  // namespace
