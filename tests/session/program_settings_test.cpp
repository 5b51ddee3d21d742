#include "session/program_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files/file_names.h"
#include "game/records.h"
#include "session/session_fixture.h"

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

using ProgramSettingsFile = SessionTest;

TEST_F(ProgramSettingsFile, IsKeptInTheWorkingFolderBesideConfigIni) {
    EXPECT_TRUE(ProgramSettings::Load().Notify());
    ProgramSettings settings;
    settings.SetNotify(false);
    std::string error;
    ASSERT_TRUE(settings.Save(error)) << error;
    EXPECT_FALSE(ProgramSettings::Load().Notify());
    std::ifstream in(SettingsFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Notify=false\n");
}

TEST(ProgramSettings, LastLoginKeepsAnyTextOnItsOwnLine) {
    // A line break in a name must not start a setting of its own.
    const LastLogin last{"https://game.example:8443", "ann\nNotify=false\\n", "Dorf\r\\ am See"};
    ProgramSettings settings;
    settings.SetLastLogin(last);
    const std::string text = settings.Format();
    EXPECT_EQ(text,
              "LastServer=https://game.example:8443\nLastUser=ann\\nNotify=false\\\\n\n"
              "LastVillage=Dorf\\r\\\\ am See\n");
    const ProgramSettings read = ProgramSettings::Parse(text);
    EXPECT_EQ(read.GetLastLogin().server, last.server);
    EXPECT_EQ(read.GetLastLogin().user, last.user);
    EXPECT_EQ(read.GetLastLogin().village, last.village);
    EXPECT_TRUE(read.Notify());
}

TEST(ProgramSettings, LaterLineOfAKeyIsTheOneReadAndWritten) {
    ProgramSettings settings = ProgramSettings::Parse("LastUser=old\nLastUser=new\n");
    EXPECT_EQ(settings.GetLastLogin().user, "new");
    settings.SetLastLogin({"", "ann", ""});
    EXPECT_EQ(settings.GetLastLogin().user, "ann");
}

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
