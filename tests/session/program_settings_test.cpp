#include "session/program_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_names.h"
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

TEST(ProgramSettings, ActiveQueueIsRememberedOnOneLineEach) {
    EXPECT_FALSE(ProgramSettings().ActiveQueue());
    ProgramSettings settings = ProgramSettings::Parse("Notify=false\n");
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
    std::ifstream in(SettingsFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Notify=false\n");
}

/// What stands where the settings file should be.
struct HostileSettings {
    const char* name;
    void (*make)();
    const char* problemHas;
};

void PrintTo(const HostileSettings& c, std::ostream* out) { *out << c.name; }

const HostileSettings HostileSettingsFiles[] = {
    {"Fifo", [] { ::mkfifo(SettingsFileName.c_str(), 0600); }, "is not a plain file"},
    {"LinkToDevZero", [] { std::filesystem::create_symlink("/dev/zero", SettingsFileName); },
     "is a symbolic link"},
    {"Folder", [] { std::filesystem::create_directory(SettingsFileName); }, "is not a plain file"},
    {"LargerThan64KiB",
     [] {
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
    EXPECT_FALSE(SetFolderFlag("first"));
    std::string again;
    ProgramSettings::Load(again);
    EXPECT_EQ(again, problem) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsTest, testing::ValuesIn(HostileSettingsFiles),
                         [](const testing::TestParamInfo<HostileSettings>& info) {
                             return info.param.name;
                         });

TEST_F(ProgramSettingsFile, AMissingFileIsNoProblem) {
    std::string problem;
    EXPECT_TRUE(ProgramSettings::Load(problem).Notify());
    EXPECT_EQ(problem, "");
}
