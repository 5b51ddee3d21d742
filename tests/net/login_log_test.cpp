#include "net/login_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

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

TEST(LoginLog, MissingDirectoryLosesTheLineQuietly) {
    ScratchDirectory scratch;
    ::testing::internal::CaptureStderr();
    WriteLoginLog("lost");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists("Logs"));
}
}  // namespace
