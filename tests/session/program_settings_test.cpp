#include "session/program_settings.h"

#include <gtest/gtest.h>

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
