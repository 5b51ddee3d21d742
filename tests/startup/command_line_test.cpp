// The program answers its command line before any window exists: each case runs
// the real executable without a display in an empty folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;  ///< exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the bot in `folder` with a bare environment (no DISPLAY) and collects its output.
/// A negative fileSizeLimit leaves the limit on file sizes as it is.
RunResult RunBot(const fs::path& folder, const std::vector<std::string>& options,
                 const std::vector<std::string>& environment, const fs::path& outputs,
                 long fileSizeLimit = -1) {
    const std::string program = QUORVEL_BINARY_DIR "/quorvel-bot";
    std::vector<std::string> words{program};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = environment;
    std::vector<char*> envp;
    for (auto& entry : envCopy) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string outPath = (outputs / "stdout").string();
    const std::string errPath = (outputs / "stderr").string();

    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(127);
        if (fileSizeLimit >= 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    RunResult result;
    if (child < 0) return result;
    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &wstatus, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

std::vector<std::string> FolderContents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    return names;
}

/// The home folder's contents without the toolkit's cache, which it makes while
/// it tries the display.
std::vector<std::string> HomeContents(const fs::path& home) {
    std::vector<std::string> names;
    for (const std::string& name : FolderContents(home))
        if (name.rfind(".cache", 0) != 0) names.push_back(name);
    return names;
}

/// The output holds the text, or stays empty when the text is "".
void ExpectOutput(const std::string& output, const std::string& has) {
    if (has.empty()) {
        EXPECT_EQ(output, "");
    } else {
        EXPECT_NE(output.find(has), std::string::npos) << output;
    }
}

/// A scratch home with an empty working folder; removed afterwards.
class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvel-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(Home());
        fs::create_directories(Work());
        fs::create_directories(Outputs());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Home() const { return root_ / "home"; }
    fs::path Work() const { return root_ / "work"; }
    fs::path Outputs() const { return root_ / "outputs"; }
    std::vector<std::string> BareEnvironment() const {
        return {"HOME=" + Home().string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    }
    RunResult Run(const std::vector<std::string>& options) const {
        return RunBot(Work(), options, BareEnvironment(), Outputs());
    }

    fs::path root_;
};

struct OptionCase {
    std::string name;
    std::vector<std::string> options;
    int status;
    std::string stdoutHas;  ///< empty: stdout stays empty
    std::string stderrHas;  ///< empty: stderr stays empty
};

// Test listings and failures show the case's name, not its bytes.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class CommandLineTable : public CommandLineRun, public ::testing::WithParamInterface<OptionCase> {};

const OptionCase OptionCases[] = {
    {"Help", {"--help"}, 0, "Usage: quorvel-bot [OPTION]...", ""},
    {"ShortHelp", {"-h"}, 0, "--dir DIR", ""},
    {"Version", {"--version"}, 0, "quorvel-bot " QUORVEL_VERSION "\n", ""},
    {"UnknownOption", {"--bogus"}, 2, "", "'bogus'"},
    {"UnknownShortOption", {"-x"}, 2, "", "Usage: quorvel-bot"},
    {"FolderWithoutName", {"--dir"}, 2, "", "Usage: quorvel-bot"},
    {"EmptyFolderName", {"--dir", ""}, 2, "", "empty"},
    {"StrayWord", {"village"}, 2, "", "'village'"},
    {"FolderAndDesktop", {"--dir", ".", "--desktop"}, 2, "", "cannot be used together"},
    {"MissingFolder", {"--dir", "nowhere"}, 1, "", "cannot use the folder nowhere"},
    {"NoDisplay", {}, 1, "", "DISPLAY"},
};

TEST_P(CommandLineTable, AnswersWithoutWindowOrFolders) {
    const OptionCase& c = GetParam();
    const RunResult result = Run(c.options);
    EXPECT_EQ(result.status, c.status) << "stderr: " << result.err;
    ExpectOutput(result.out, c.stdoutHas);
    ExpectOutput(result.err, c.stderrHas);
    if (c.status == 2) {
        EXPECT_NE(result.err.find("Usage: quorvel-bot"), std::string::npos);
    }
    EXPECT_TRUE(FolderContents(Work()).empty());
    EXPECT_TRUE(HomeContents(Home()).empty());
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTable, ::testing::ValuesIn(OptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             return info.param.name;
                         });

struct LanguageRun {
    const char* name;
    std::vector<std::string> language;  ///< the variables that name the language
    std::vector<std::string> options;
    std::string stdoutHas;  ///< empty: stdout stays empty
    std::string stderrHas;  ///< empty: stderr stays empty
};

void PrintTo(const LanguageRun& c, std::ostream* out) { *out << c.name; }

class CommandLineLanguage : public CommandLineRun,
                            public ::testing::WithParamInterface<LanguageRun> {};

// The build's German catalog answers before any window exists; English where the
// environment asks for no language with a catalog, without a word about it.
const LanguageRun LanguageRuns[] = {
    {"GermanHelp", {"LANG=de_DE.UTF-8"}, {"--help"}, "Aufruf: quorvel-bot [OPTION]...", ""},
    {"GermanOptions", {"LANG=de_DE.UTF-8"}, {"-h"}, "  -h, --help   diese Hilfe anzeigen", ""},
    {"GermanRefusal",
     {"LANG=de_DE.UTF-8"},
     {"--dir", ".", "--desktop"},
     "",
     "quorvel-bot: --dir und --desktop können nicht zusammen verwendet werden\n\nAufruf:"},
    {"LanguageList", {"LANG=C.UTF-8", "LANGUAGE=fr:de"}, {"--help"}, "Aufruf: quorvel-bot", ""},
    {"CLocaleStaysEnglish", {"LANG=de_DE.UTF-8", "LC_ALL=C"}, {"--help"}, "Usage: quorvel-bot", ""},
    {"NoCatalogStaysEnglish", {"LANG=fr_FR.UTF-8"}, {"--help"}, "Usage: quorvel-bot", ""},
};

TEST_P(CommandLineLanguage, AnswersInTheEnvironmentsLanguage) {
    const LanguageRun& c = GetParam();
    std::vector<std::string> environment{"HOME=" + Home().string(), "PATH=/usr/bin:/bin"};
    environment.insert(environment.end(), c.language.begin(), c.language.end());
    const RunResult result = RunBot(Work(), c.options, environment, Outputs());
    EXPECT_EQ(result.status, c.stderrHas.empty() ? 0 : 2) << "stderr: " << result.err;
    ExpectOutput(result.out, c.stdoutHas);
    ExpectOutput(result.err, c.stderrHas);
}

INSTANTIATE_TEST_SUITE_P(Languages, CommandLineLanguage, ::testing::ValuesIn(LanguageRuns),
                         [](const ::testing::TestParamInfo<LanguageRun>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CommandLineRun, PlainFileAsFolderIsRefused) {
    std::ofstream(Work() / "notes.txt") << "x";
    const RunResult result = Run({"--dir", "notes.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("not a folder"), std::string::npos) << result.err;
    EXPECT_EQ(FolderContents(Work()), std::vector<std::string>{"notes.txt"});
}

TEST_F(CommandLineRun, FolderNamesAreTakenAsBytes) {
    // Neither name is valid UTF-8 nor ASCII; both forms of the option reach the folder,
    // which without a display ends at the toolkit.
    for (const std::string& name : {std::string("d\xff"), std::string("caf\xe9")}) {
        fs::create_directory(Work() / name);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--dir", name}, std::vector<std::string>{"--dir=" + name}}) {
            const RunResult result = Run(options);
            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
            EXPECT_TRUE(FolderContents(Work() / name).empty());
        }
    }
}

TEST_F(CommandLineRun, AFileSizeLimitMakesWritesFailInsteadOfEndingTheProgram) {
    // Its complaint about the display cannot be written into the full stderr file;
    // the program still ends the usual way instead of by the size limit's signal.
    const RunResult result = RunBot(Work(), {}, BareEnvironment(), Outputs(), 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
}

TEST_F(CommandLineRun, DesktopSwitchCreatesPrivateFolderBeforeTheToolkitStarts) {
    // Without a display the toolkit cannot start: the per-user folder exists by
    // then, and nothing else was created in it.
    std::vector<std::string> environment = BareEnvironment();
    environment.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    const RunResult result = RunBot(Work(), {"--desktop"}, environment, Outputs());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("DISPLAY"), std::string::npos) << result.err;
    const fs::path folder = root_ / "data" / "quorvel-bot";
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(FolderContents(folder).empty());
    EXPECT_TRUE(FolderContents(Work()).empty());
}

TEST_F(CommandLineRun, DesktopSwitchFallsBackToTheHomeDataFolder) {
    const RunResult result = Run({"--desktop"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::is_directory(Home() / ".local" / "share" / "quorvel-bot"));
    EXPECT_TRUE(FolderContents(Work()).empty());
}

}  // namespace
