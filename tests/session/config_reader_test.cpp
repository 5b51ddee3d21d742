/*
 * Checks how the text of config.ini becomes settings, in two layers. The plain TEST cases and the
 * first parameterized suite hand strings straight to the parsing functions and touch no file.
 * ReadConfigTest moves the process into a directory of its own and puts a real config.ini there,
 * because ReadConfig takes no path and the tests name the file relatively. HostileConfigTest
 * builds on that fixture with entries ReadConfig has to refuse. The working directory belongs to
 * the whole process, so tests on this fixture cannot share a process on parallel threads.
 */
#include "session/config_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "files/file_names.h"
#include "net/server_address.h"
#include "session/program_settings.h"
#include "session/refresh_schedule.h"

namespace {

// One input and what ParseConfigText must make of it. The optionals keep a missing key apart from
// an empty value: "Username:;" gives "", while an empty text gives nullopt. autoLogin has no such
// third state, so a missing key and a refused value both read as false.
struct ConfigCase {
    const char* name;
    std::string text;
    std::optional<std::string> userName;
    std::optional<std::string> password;
    bool autoLogin;
};

// Test listings and failures show the case's name, not its bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class ParseConfigTextTest : public testing::TestWithParam<ConfigCase> {};

// All three fields are compared for each row, so a row about one key also shows that it leaves the
// other two unset.
TEST_P(ParseConfigTextTest, ReadsKeysByTheirValueRules) {
    const ConfigCase& c = GetParam();
    ConfigValues values = ParseConfigText(c.text);
    EXPECT_EQ(values.userName, c.userName);
    EXPECT_EQ(values.password, c.password);
    EXPECT_EQ(values.autoLogin, c.autoLogin);
}

// A value starts right behind the colon and ends at the next semicolon or at the end of the text;
// blanks and line ends are part of it. In "Username:ada\nPassword:pw;" the name becomes
// "ada\nPassword:pw", and no password is found because that key was swallowed by the value. For
// the two string keys the last entry wins, but Autologin, once true, is not switched off by a
// later false.
const ConfigCase kConfigCases[] = {
    {"OneEntryPerLine", "Username:ada;\nPassword:pw;\nAutologin:true;\n", "ada", "pw", true},
    {"EmptyText", "", std::nullopt, std::nullopt, false},
    {"EmptyUserName", "Username:;", "", std::nullopt, false},
    {"CapitalTrue", "Autologin:True;", std::nullopt, std::nullopt, false},
    {"SpaceBeforeTrue", "Autologin: true;", std::nullopt, std::nullopt, false},
    {"Yes", "Autologin:yes;", std::nullopt, std::nullopt, false},
    {"TrueAtEndOfFile", "Autologin:true", std::nullopt, std::nullopt, true},
    {"TrueStaysOn", "Autologin:true;Autologin:false;", std::nullopt, std::nullopt, true},
    {"ValueRunsOverLineEnd", "Username:ada\nPassword:pw;", "ada\nPassword:pw", std::nullopt, false},
    {"ValueRunsToEnd", "Username:ada\n", "ada\n", std::nullopt, false},
    {"SpacesBelongToValue", "Username: ada ;", " ada ", std::nullopt, false},
    {"KeysMidLine", "# me: Username:ada; and Password:pw;", "ada", "pw", false},
    {"LastOneWins", "Username:a;Username:b;Password:1;Password:2;", "b", "2", false},
    {"KeysAreCaseSensitive", "username:ada;PASSWORD:pw;", std::nullopt, std::nullopt, false},
};

// The generator's result becomes part of the test name. GoogleTest wants it unique within the
// suite and made of letters, digits and underscores, so a new row needs such a name too.
INSTANTIATE_TEST_SUITE_P(Cases, ParseConfigTextTest, testing::ValuesIn(kConfigCases),
                         [](const testing::TestParamInfo<ConfigCase>& info) {
                             return std::string(info.param.name);
                         });

// Numbers out of range are not clamped: 9 and 12 give 6, not 8. Nothing is trimmed either, so " 3"
// and "3\n" fall back to 6, unlike ParseRefreshMinutes, which accepts " 7\n".
TEST(ParseConnectionCount, TakesOneToEightAndFallsBackToSix) {
    const std::pair<std::string, int> cases[] = {
        {"1", 1}, {"6", 6},  {"8", 8},  {"0", 6},  {"9", 6}, {"12", 6},
        {"", 6},  {" 3", 6}, {"3 ", 6}, {"-2", 6}, {"x", 6}, {"3\n", 6},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(ParseConnectionCount(text), count) << text;
}

// Parsing the text and judging the number are separate steps: the key yields the raw "4", and
// nullopt tells that it was not there at all.
TEST(ParseConfigText, ConnectionsKeyIsKeptAsText) {
    EXPECT_EQ(ParseConfigText("Connections:4;").connections, "4");
    EXPECT_EQ(ParseConfigText("Username:a;").connections, std::nullopt);
}

// Only the semicolon ends the value, so the colon in front of the port stays in it. The later
// entry replaces the earlier one whole; host and port are not merged from both.
TEST(ParseConfigText, ServerKeyTakesHostAndPort) {
    ConfigValues values = ParseConfigText("Server:a.example;Server:127.0.0.1:8080;");
    EXPECT_EQ(values.server, "127.0.0.1:8080");
}

// host is the bare name or address, without brackets even for IPv6, while hostHeader is the form
// sent to the server, with the brackets put back.
struct AddressCase {
    std::string text;
    std::string host;
    uint16_t port;
    bool tls;
    std::string hostHeader;
};

TEST(ParseServerAddress, AcceptsSchemeHostAndOptionalPort) {
    const AddressCase cases[] = {
        {"s3.example.org", "s3.example.org", 80, false, "s3.example.org"},
        {"127.0.0.1:8080", "127.0.0.1", 8080, false, "127.0.0.1:8080"},
        {"host:80", "host", 80, false, "host"},
        {"host:65535", "host", 65535, false, "host:65535"},
        {"http://host", "host", 80, false, "host"},
        {"http://host:8080/", "host", 8080, false, "host:8080"},
        {"https://game.example", "game.example", 443, true, "game.example"},
        {"https://game.example/", "game.example", 443, true, "game.example"},
        {"HTTPS://game.example:8443", "game.example", 8443, true, "game.example:8443"},
        {"https://127.0.0.1:80", "127.0.0.1", 80, true, "127.0.0.1:80"},
        {"[::1]", "::1", 80, false, "[::1]"},
        {"http://[::1]:8080", "::1", 8080, false, "[::1]:8080"},
        {"https://[2001:db8::7]/", "2001:db8::7", 443, true, "[2001:db8::7]"},
        {"https://[::ffff:127.0.0.1]:8443", "::ffff:127.0.0.1", 8443, true,
         "[::ffff:127.0.0.1]:8443"},
        {"localhost.:8080", "localhost.", 8080, false, "localhost.:8080"},
    };
    for (const AddressCase& c : cases) {
        // Declared inside the loop so that a field the parser forgot to set cannot pass on a value
        // left by the previous row.
        ServerAddress address;
        std::string problem;
        // ASSERT rather than EXPECT, since the fields below mean nothing after a failed parse. The
        // message is built only after the call has returned, so problem is already filled in when
        // it is printed.
        ASSERT_TRUE(ParseServerAddress(c.text, address, problem)) << c.text << ": " << problem;
        EXPECT_EQ(address.host, c.host) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
        EXPECT_EQ(address.tls, c.tls) << c.text;
        EXPECT_EQ(HostHeaderValue(address), c.hostHeader) << c.text;
    }
}

TEST(ParseServerAddress, RefusesMalformedValuesSayingWhatIsWrong) {
    // The whole message is compared, including the quoted part of the input. One trailing slash is
    // dropped before the path check, which is why "host/a/" is reported as "/a". An unbracketed
    // "::1" splits at its first colon and so has an empty host. The last row needs explicit
    // lengths to keep its NUL bytes, and its "1" stands in a separate literal because "\01" would
    // be read as a single octal escape.
    const std::pair<std::string, std::string> cases[] = {
        {"", "the host name is missing"},
        {":8080", "the host name is missing"},
        {"https://", "the host name is missing"},
        {"ftp://host", "the scheme \"ftp\" is not known; use https:// or http://"},
        {"host:0", "the port \"0\" is not a number from 1 to 65535"},
        {"host:65536", "the port \"65536\" is not a number from 1 to 65535"},
        {"host:http", "the port \"http\" is not a number from 1 to 65535"},
        {"host:-1", "the port \"-1\" is not a number from 1 to 65535"},
        {"https://host:", "the port \"\" is not a number from 1 to 65535"},
        {"https://host/game", "\"/game\" after the host is a path; give the host alone"},
        {"host/a/", "\"/a\" after the host is a path; give the host alone"},
        {"host\r\n", "the host name \"host\r\n\" holds a character no host name has"},
        {"user@host", "the host name \"user@host\" holds a character no host name has"},
        {"::1", "the host name is missing"},
        {"[::1", "the \"[\" in front of the host has no \"]\""},
        {"[game.example]", "\"game.example\" in brackets is not an IPv6 address"},
        {"[::1]x", "\"x\" after the IPv6 address is not a port"},
        {"http://[::1]:0", "the port \"0\" is not a number from 1 to 65535"},
        {"[fe80::1%eth0]", "\"fe80::1%eth0\" in brackets is not an IPv6 address"},
        {std::string("[::\0\0", 5) + "1]",
         std::string("\"::\0\0", 5) + "1\" in brackets is not an IPv6 address"},
    };
    for (const auto& [text, expected] : cases) {
        // Filled with values no row contains, so that a parser writing its output before it has
        // checked the whole text is noticed.
        ServerAddress address{"kept", 1234, true};
        std::string problem;
        EXPECT_FALSE(ParseServerAddress(text, address, problem)) << text;
        EXPECT_EQ(problem, expected) << text;
        EXPECT_EQ(address.host, "kept") << text;  // never half taken over
        EXPECT_EQ(address.port, 1234) << text;
        // The overload without a problem text must come to the same verdict.
        EXPECT_FALSE(ParseServerAddress(text, address)) << text;
    }
}

/// Runs each test in a fresh directory.
class ReadConfigTest : public testing::Test {
protected:
    // The process id keeps simultaneous runs apart and the test name keeps tests of one run apart.
    // A parameterized test's name holds a slash, as in "IsToldAndTheDefaultsHold/Fifo", so the
    // path can gain a level and create_directories is needed instead of create_directory.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("quorvel-config-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    // The old directory is restored first, so the process is not left standing in a directory that
    // has been removed.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Replaces the whole file, so a test may call it repeatedly. The stream is a temporary that
    // closes at the end of the statement, which puts the bytes in the file before a following
    // ReadConfig. Binary mode keeps line ends and NUL bytes as given.
    void WriteConfig(const std::string& text) {
        std::ofstream(ConfigFileNameForTest(), std::ios::binary) << text;
    }
    static std::string ConfigFileNameForTest() { return "config.ini"; }

    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// A missing file is not a problem to report: Problem() stays empty. The user name defaults to an
// empty string, whereas password and serverEntry stay without a value.
TEST_F(ReadConfigTest, MissingFileGivesTheDefaults) {
    const Config config = ReadConfig();
    EXPECT_EQ(config.userName, "");
    EXPECT_FALSE(config.password);
    EXPECT_FALSE(config.autoLogin);
    EXPECT_FALSE(config.serverEntry);
    EXPECT_EQ(config.server.address.host, DefaultServerAddress().host);
    EXPECT_EQ(config.server.connections, DefaultConnectionCount);
    EXPECT_EQ(config.refreshMinutes, DefaultRefreshMinutes);
    EXPECT_EQ(config.Problem(), "");
}

// The server is held twice: serverEntry as the text from the file, and server.address as its
// parsed form.
TEST_F(ReadConfigTest, FillsTheValuesAndServerAddress) {
    WriteConfig("Username:ada;\nPassword:pw;\nAutologin:true;\nServer:127.0.0.1:8080;\n");
    const Config config = ReadConfig();
    EXPECT_TRUE(config.autoLogin);
    EXPECT_EQ(config.userName, "ada");
    EXPECT_EQ(config.password, "pw");
    EXPECT_EQ(config.serverEntry, "127.0.0.1:8080");
    EXPECT_EQ(config.server.address.host, "127.0.0.1");
    EXPECT_EQ(config.server.address.port, 8080);
    EXPECT_EQ(config.server.connections, DefaultConnectionCount);
}

TEST_F(ReadConfigTest, ConnectionsKeySetsTheCount) {
    WriteConfig("Server:127.0.0.1:8080;\nConnections:3;\n");
    EXPECT_EQ(ReadConfig().server.connections, 3);
}

TEST_F(ReadConfigTest, ServerAndProxyProblemsNameTheEntryAndWhatIsWrong) {
    WriteConfig("Username:ada;\nServer:https://game.example;\n");
    EXPECT_EQ(ReadConfig().Problem(), "");
    WriteConfig("Username:ada;\n");
    EXPECT_EQ(ReadConfig().Problem(), "");
    WriteConfig("Server:gopher://game.example;\n");
    const std::string fullPath = (std::filesystem::current_path() / "config.ini").string();
    Config config = ReadConfig();
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // Whatever follows the scheme message is left open.
    EXPECT_EQ(config.serverProblem.rfind("The Server: entry of " + fullPath +
                                             " cannot be used: the scheme \"gopher\" is not known",
                                         0),
              0u);
    EXPECT_EQ(config.Problem(), config.serverProblem);
    EXPECT_EQ(config.proxyProblem, "");
    EXPECT_EQ(config.serverEntry, "gopher://game.example") << "kept as written, to correct it";
    EXPECT_EQ(config.server.address.host, DefaultServerAddress().host) << "never guessed at";
    WriteConfig("Proxy:ftp://proxy.example;\n");
    config = ReadConfig();
    EXPECT_EQ(config.proxyProblem.rfind("The Proxy: entry of " + fullPath +
                                            " cannot be used: the scheme \"ftp\" is not known",
                                        0),
              0u);
    // Problem() hands on whichever of the two texts is set; the other must stay empty, so that a
    // bad proxy is not blamed on the server.
    EXPECT_EQ(config.Problem(), config.proxyProblem);
    EXPECT_EQ(config.serverProblem, "");
    WriteConfig("Proxy:none;\nServer:[::1]:8080;\n");
    EXPECT_EQ(ReadConfig().Problem(), "");
}

// Three states are told apart: no entry leaves the proxy to the environment, a URL is kept
// unchanged including its user name and password, and "none" means a direct connection.
TEST_F(ReadConfigTest, ProxyKeySetsTheProxyAndNoneTurnsTheEnvironmentOff) {
    EXPECT_EQ(ReadConfig().server.proxy.kind, ProxySetting::Kind::Environment);
    WriteConfig("Proxy:socks5h://ada:pw@proxy.example:1080;");
    const ServerSettings given = ReadConfig().server;
    EXPECT_EQ(given.proxy.kind, ProxySetting::Kind::Given);
    EXPECT_EQ(given.proxy.url, "socks5h://ada:pw@proxy.example:1080");
    WriteConfig("Proxy:none;");
    EXPECT_EQ(ReadConfig().server.proxy.kind, ProxySetting::Kind::Direct);
}

TEST_F(ReadConfigTest, HttpsServerEntryIsTaken) {
    WriteConfig("Server:https://game.example:8443/;");
    const ServerSettings server = ReadConfig().server;
    EXPECT_EQ(server.address.host, "game.example");
    EXPECT_EQ(server.address.port, 8443);
    EXPECT_TRUE(server.address.tls);
}

TEST_F(ReadConfigTest, NulByteEndsTheText) {
    // The explicit length 26 is 13 bytes, the NUL and 12 bytes; without it the string would end at
    // the NUL and the test would prove nothing.
    WriteConfig(std::string("Username:ada;\0Password:pw;", 26));
    const Config config = ReadConfig();
    EXPECT_EQ(config.userName, "ada");
    EXPECT_FALSE(config.password);
}

TEST_F(ReadConfigTest, ReadsAFileOfExactly64KiB) {
    // The entry is 18 bytes long, so the file has exactly MaxConfigBytes. It stands at the very
    // end, where a read that stops one byte early would lose its semicolon and a stricter size
    // check would refuse the file.
    WriteConfig(std::string(MaxConfigBytes - 18, ' ') + "Username:abcdefgh;");
    const Config config = ReadConfig();
    EXPECT_EQ(config.userName, "abcdefgh");
    EXPECT_EQ(config.Problem(), "");
}

/// What stands where config.ini should be.
struct HostileConfig {
    const char* name;
    void (*make)();
    const char* problemHas;
};

void PrintTo(const HostileConfig& c, std::ostream* out) { *out << c.name; }

// The oversized file begins with a valid Username entry, yet the test expects an empty name: the
// file is refused as a whole, not cut at the limit. The link is reported as a link, not by what it
// points to.
const HostileConfig HostileConfigs[] = {
    {"LargerThan64KiB",
     [] {
         std::ofstream("config.ini", std::ios::binary)
             << "Username:ada;" + std::string(MaxConfigBytes, 'x') + "Password:late;";
     },
     "is larger than 64 KiB"},
    {"Fifo", [] { ::mkfifo("config.ini", 0600); }, "is not a plain file"},
    {"LinkToDevZero", [] { std::filesystem::create_symlink("/dev/zero", "config.ini"); },
     "is a symbolic link"},
    {"Folder", [] { std::filesystem::create_directory("config.ini"); }, "is not a plain file"},
};

class HostileConfigTest : public ReadConfigTest,
                          public testing::WithParamInterface<HostileConfig> {};

// Each is told, and the program starts on the defaults at once: nothing waits
// for a writer or reads a device to its end.
TEST_P(HostileConfigTest, IsToldAndTheDefaultsHold) {
    // The entry is made here, not in the table, because its relative name must resolve inside the
    // directory that SetUp has just entered.
    GetParam().make();
    const Config config = ReadConfig();
    EXPECT_EQ(config.userName, "");
    EXPECT_FALSE(config.password);
    EXPECT_FALSE(config.serverEntry);
    EXPECT_NE(config.Problem().find(GetParam().problemHas), std::string::npos) << config.Problem();
    EXPECT_NE(config.Problem().find(ConfigFilePath()), std::string::npos) << config.Problem();
}

INSTANTIATE_TEST_SUITE_P(Files, HostileConfigTest, testing::ValuesIn(HostileConfigs),
                         [](const testing::TestParamInfo<HostileConfig>& info) {
                             return info.param.name;
                         });

// "Password:;" is a password that happens to be empty, not a missing one, so callers must test the
// optional itself and not only its text.
TEST_F(ReadConfigTest, PasswordIsAbsentOnlyWithoutItsKey) {
    const struct {
        const char* config;
        std::optional<std::string> password;
    } cases[] = {
        {"Username:ada;\n", std::nullopt},
        {"Username:ada;\nPassword:;\n", ""},
        {"Username:ada;\nPassword:pw;\n", "pw"},
    };
    for (const auto& c : cases) {
        WriteConfig(c.config);
        const Config config = ReadConfig();
        EXPECT_EQ(config.userName, "ada");
        EXPECT_EQ(config.password, c.password) << c.config;
    }
}

/// The program's own flags beside config.ini.
TEST_F(ReadConfigTest, FolderFlagsAreKeptAndConfigIsNotTouched) {
    WriteConfig("Username:ada;\n");
    EXPECT_FALSE(HasFolderFlag("first"));
    EXPECT_TRUE(SetFolderFlag("first"));
    EXPECT_TRUE(SetFolderFlag("second"));
    EXPECT_TRUE(SetFolderFlag("first"));
    EXPECT_TRUE(HasFolderFlag("first"));
    EXPECT_TRUE(HasFolderFlag("second"));
    EXPECT_FALSE(HasFolderFlag("firs"));
    std::ifstream settings(SettingsFileName, std::ios::binary);
    std::ostringstream text;
    text << settings.rdbuf();
    EXPECT_EQ(text.str(), "first=true\nsecond=true\n");
    std::ifstream config("config.ini", std::ios::binary);
    std::ostringstream configText;
    configText << config.rdbuf();
    EXPECT_EQ(configText.str(), "Username:ada;\n");
}

TEST_F(ReadConfigTest, FolderFlagThatCannotBeWrittenIsReportedAndNothingBreaks) {
    // A folder where the file should be: neither reading nor writing works.
    std::filesystem::create_directory(SettingsFileName);
    EXPECT_FALSE(HasFolderFlag("first"));
    EXPECT_FALSE(SetFolderFlag("first"));
    EXPECT_FALSE(HasFolderFlag("first"));
}

}  // namespace

// Zero in any length means off, but 1 is raised to 2 and anything above 1440 is lowered to 1440.
// The twenty-digit row does not fit in 64 bits and must still end at 1440 instead of wrapping.
// Text that is not a whole number gives 10, even when it starts with digits, as "5 min" does.
TEST(ParseRefreshMinutes, TakesWholeMinutesWithAFloorOfTwoAndZeroForOff) {
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        {"10", 10},   {"5", 5},      {" 7\n", 7},    {"0", 0},       {"000", 0},
        {"1", 2},     {"2", 2},      {"", 10},       {"ten", 10},    {"-5", 10},
        {"2.5", 10},  {"5 min", 10}, {"1440", 1440}, {"1441", 1440}, {"99999999999999999999", 1440},
        {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRefreshMinutes(c.text), c.minutes) << c.text;
}

TEST_F(ReadConfigTest, RefreshKeySetsTheMinutesAndItsAbsenceTheDefault) {
    EXPECT_EQ(ReadConfig().refreshMinutes, DefaultRefreshMinutes);
    WriteConfig("Username:ada;\nRefresh:0;\n");
    EXPECT_EQ(ReadConfig().refreshMinutes, 0);
    // The last entry wins, and the floor applies only to the one that counts: 15, not the 2 that
    // "1" would give.
    WriteConfig("Refresh:1;\nRefresh:15;\n");
    EXPECT_EQ(ReadConfig().refreshMinutes, 15);
}
