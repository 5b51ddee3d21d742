/*
 * Checks how settings are read from text, changed and written back, and how they behave as a file
 * in the working folder. The plain tests use only Parse, the setters and Format, while those built
 * on SessionTest run in a fresh folder, so they start without a settings file and leave none
 * behind. RememberLogin, RememberVillage and FolderLastLogin share that one file, so within a test
 * each call builds on what the earlier ones saved. A file that cannot be used gives the defaults
 * and a reason, and is not written to.
 */
#include "session/program_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_names.h"
#include "game/records.h"
#include "session/session_fixture.h"

// A missing key and a value such as yes both leave Notify on. Setting it changes the existing line
// where it stands, so comments and unknown keys survive, and adds a line only when there was none.
TEST(ProgramSettings, NotifyIsOnUnlessSwitchedOffAndOtherLinesStay) {
    EXPECT_TRUE(ProgramSettings().Notify());
    EXPECT_TRUE(ProgramSettings::Parse("Notify=yes\n").Notify());
    EXPECT_FALSE(ProgramSettings::Parse("Notify=false\n").Notify());
    ProgramSettings settings = ProgramSettings::Parse("# mine\nColour=blue\nNotify=true\n");
    settings.SetNotify(false);
    EXPECT_EQ(settings.Format(), "# mine\nColour=blue\nNotify=false\n");
    ProgramSettings fresh;
    fresh.SetNotify(false);
    EXPECT_EQ(fresh.Format(), "Notify=false\n");
}

TEST(ProgramSettings, ActiveQueueIsRememberedOnOneLineEach) {
    EXPECT_FALSE(ProgramSettings().ActiveQueue());
    ProgramSettings settings = ProgramSettings::Parse("Notify=false\n");
    // The village name holds a line feed and a carriage return. Both are dropped on writing, since
    // either could break the one line the name must fit on, while the two UTF-8 bytes of the
    // umlaut pass through unchanged.
    settings.SetActiveQueue({"plan.queue", "D\xc3\xb6rf\nchen\r", 1700000000});
    EXPECT_EQ(settings.Format(),
              "Notify=false\nActiveQueueFile=plan.queue\nActiveQueueVillage=D\xc3\xb6rfchen\n"
              "ActiveQueueSince=1700000000\n");
    const std::optional<ActiveQueueNote> note =
        ProgramSettings::Parse(settings.Format()).ActiveQueue();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->file, "plan.queue");
    EXPECT_EQ(note->village, "D\xc3\xb6rfchen");
    EXPECT_EQ(note->since, 1700000000);
    // A time that is no count of seconds makes the whole note unknown.
    for (const char* since : {"", "soon", "-5", "12.5"})
        EXPECT_FALSE(ProgramSettings::Parse(std::string("ActiveQueueFile=a\nActiveQueueSince=") +
                                            since + "\n")
                         .ActiveQueue())
            << since;
}

using ProgramSettingsFile = SessionTest;

TEST_F(ProgramSettingsFile, IsKeptInTheWorkingFolderBesideConfigIni) {
    EXPECT_TRUE(ProgramSettings::Load().Notify());
    ProgramSettings settings;
    settings.SetNotify(false);
    std::string error;
    ASSERT_TRUE(settings.Save(error)) << error;
    EXPECT_FALSE(ProgramSettings::Load().Notify());
    // Reading the raw file shows that just the setting that was made is written, without lines for
    // defaults.
    std::ifstream in(SettingsFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Notify=false\n");
}

/// What stands where the settings file should be.
struct HostileSettings {
    const char* name;
    // Creates the obstacle in the current folder, so it may run only after the fixture has moved
    // into its scratch folder.
    void (*make)();
    const char* problemHas;
};

void PrintTo(const HostileSettings& c, std::ostream* out) { *out << c.name; }

// The table is built before any test runs, which is why each entry holds a function and not a file
// already made. A plain open of the Fifo would wait for a writer, and reading through the link to
// /dev/zero would never reach an end.
const HostileSettings HostileSettingsFiles[] = {
    {"Fifo", [] { ::mkfifo(SettingsFileName.c_str(), 0600); }, "is not a plain file"},
    {"LinkToDevZero", [] { std::filesystem::create_symlink("/dev/zero", SettingsFileName); },
     "is a symbolic link"},
    {"Folder", [] { std::filesystem::create_directory(SettingsFileName); }, "is not a plain file"},
    {"LargerThan64KiB",
     [] {
         // The first line adds 13 bytes to MaxSettingsBytes, so the file is just over the limit.
         // It also says Notify=false, so a reader that used the part that fits would be caught by
         // the test's check that Notify is on. The temporary stream closes at the end of the
         // statement, before anything loads the file.
         std::ofstream(SettingsFileName, std::ios::binary)
             << "Notify=false\n" + std::string(MaxSettingsBytes, '#');
     },
     "is larger than 64 KiB"},
};

class HostileSettingsTest : public SessionTest,
                            public testing::WithParamInterface<HostileSettings> {};

// Read at once, never waited on: the defaults hold, and the player is told why.
TEST_P(HostileSettingsTest, GivesTheDefaultsAndSaysWhy) {
    GetParam().make();
    std::string problem;
    EXPECT_TRUE(ProgramSettings::Load(problem).Notify());
    EXPECT_NE(problem.find(GetParam().problemHas), std::string::npos) << problem;
    EXPECT_NE(problem.find("default settings"), std::string::npos) << problem;
    EXPECT_FALSE(HasFolderFlag("first"));
    // Saving must be refused as well: writing the defaults over something that could not be read
    // would destroy it or write through the link.
    EXPECT_FALSE(SetFolderFlag("first"));
    EXPECT_FALSE(RememberLogin("http://game.example", "alice"));
    std::string again;
    ProgramSettings::Load(again);
    EXPECT_EQ(again, problem) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, testing::ValuesIn(HostileSettingsFiles),
                         [](const testing::TestParamInfo<HostileSettings>& info) {
                             return info.param.name;
                         });

// Absence is the normal state of a new folder and must stay distinct from a file that is there but
// unusable, which does fill in the problem.
TEST_F(ProgramSettingsFile, AMissingFileIsNoProblem) {
    std::string problem;
    EXPECT_TRUE(ProgramSettings::Load(problem).Notify());
    EXPECT_EQ(problem, "");
}

// The user name becomes annNotify=false on a single line. Were the break kept, reading the text
// back would switch Notify off, which the last check would notice.
TEST(ProgramSettings, LastLoginKeepsEachNameOnItsOwnLine) {
    // A line break in a name must not start a setting of its own.
    const LastLogin last{"https://game.example:8443", "ann\nNotify=false", "Dorf\r am See"};
    ProgramSettings settings;
    settings.SetLastLogin(last);
    const std::string text = settings.Format();
    EXPECT_EQ(text,
              "LastServer=https://game.example:8443\nLastUser=annNotify=false\n"
              "LastVillage=Dorf am See\n");
    const ProgramSettings read = ProgramSettings::Parse(text);
    EXPECT_EQ(read.GetLastLogin().server, last.server);
    EXPECT_EQ(read.GetLastLogin().user, "annNotify=false");
    EXPECT_EQ(read.GetLastLogin().village, "Dorf am See");
    EXPECT_TRUE(read.Notify());
}

// The setter must change the same line the getter reads. If it changed the first of the two, the
// getter would still return new.
TEST(ProgramSettings, LaterLineOfAKeyIsTheOneReadAndWritten) {
    ProgramSettings settings = ProgramSettings::Parse("LastUser=old\nLastUser=new\n");
    EXPECT_EQ(settings.GetLastLogin().user, "new");
    settings.SetLastLogin({"", "ann", ""});
    EXPECT_EQ(settings.GetLastLogin().user, "ann");
}

// The remembered village counts only when server and user both match, and the server is compared
// with its scheme, so http and https differ. Lakeside is the third village, hence row 2. Any
// mismatch gives row 0, and an account without villages gives -1 because there is no row to
// choose.
TEST(ProgramSettings, RowToChooseIsTheVillageOfLastTimeElseTheFirst) {
    Account account;
    for (const char* name : {"Alicetown", "D\xC3\xB6rfchen", "Lakeside"}) {
        Village village;
        village.name = name;
        account.villages.push_back(village);
    }
    const LastLogin last{"http://game.example", "alice", "Lakeside"};
    const struct {
        const char* name;
        LastLogin last;
        std::string server;
        std::string user;
        int row;
    } cases[] = {
        {"same user and server", last, "http://game.example", "alice", 2},
        {"another user", last, "http://game.example", "bob", 0},
        {"another server", last, "https://game.example", "alice", 0},
        {"village gone", {last.server, last.user, "Atlantis"}, last.server, last.user, 0},
        {"nothing chosen yet", {last.server, last.user, ""}, last.server, last.user, 0},
        {"nobody before", LastLogin(), last.server, last.user, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.last.RowToChoose(account, c.server, c.user), c.row) << c.name;
    EXPECT_EQ(last.RowToChoose(Account(), last.server, last.user), -1) << "no villages";
}

// RememberLogin compares the new login with the saved one before writing. The same pair keeps the
// village, while a change of either the user or the server clears it, so that no village is
// offered from a different account.
TEST_F(ProgramSettingsFile, LoginKeepsItsVillageOnlyForTheSameUserAndServer) {
    EXPECT_EQ(FolderLastLogin().user, "");
    ASSERT_TRUE(RememberLogin("http://game.example", "alice"));
    ASSERT_TRUE(RememberVillage("Lakeside"));
    ASSERT_TRUE(RememberLogin("http://game.example", "alice"));
    EXPECT_EQ(FolderLastLogin().village, "Lakeside") << "the same user again";

    ASSERT_TRUE(RememberLogin("http://game.example", "bob"));
    const LastLogin bob = FolderLastLogin();
    EXPECT_EQ(bob.server, "http://game.example");
    EXPECT_EQ(bob.user, "bob");
    EXPECT_EQ(bob.village, "") << "alice's village is not bob's";

    ASSERT_TRUE(RememberVillage("Bobsville"));
    ASSERT_TRUE(RememberLogin("https://other.example", "bob"));
    EXPECT_EQ(FolderLastLogin().village, "") << "nor is it on another server";
    EXPECT_TRUE(ProgramSettings::Load().Notify()) << "other settings stay";
}
