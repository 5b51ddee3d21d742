// The windows under a German desktop (LANG=de_DE.UTF-8): ctest runs these alone
// with gui_tests --translate, which installs the build's catalogs as the program
// does at start. Every label they check must be one of po/de.po's translations,
// so a text that was never marked, or never translated, shows up here in English.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "gui/catalog_texts.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "ui/accessibility.h"
#include "ui/main/main_panel.h"

namespace {

/// The words of a text with one space between them: a label wraps its text at spaces.
std::string Words(const std::string& text) {
    std::string words;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (space && (words.empty() || words.back() == ' ')) continue;
        words += space ? ' ' : c;
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

/// The labels of the shown static texts, buttons and check boxes in the window.
void CollectLabels(wxWindow* window, std::vector<wxString>& labels) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown()) continue;
        if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxButton) ||
            wxDynamicCast(child, wxCheckBox))
            labels.push_back(child->GetLabel());
        CollectLabels(child, labels);
    }
}

class GermanWindows : public testing::Test {
protected:
    void SetUp() override {
        if (!TranslatedRun()) GTEST_SKIP() << "runs with gui_tests --translate under German";
        for (const std::string& text : CatalogTranslations(QUORVEL_SOURCE_DIR "/po/de.po"))
            german_.insert(Words(text));
        ASSERT_FALSE(german_.empty()) << "po/de.po cannot be read";
    }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    MainPanel& OpenMainWindow() {
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        frame_->Show();
        PumpEvents();
        return *frame_->Panel();
    }

    /// Each text must be a German translation from the catalog, however it wraps.
    void ExpectGerman(const std::vector<wxString>& texts) {
        for (const wxString& text : texts)
            EXPECT_EQ(german_.count(Words(text.utf8_string())), 1u)
                << "\"" << text << "\" is not one of po/de.po's translations";
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    /// The catalog's translations, as Words gives them.
    std::set<std::string> german_;
    MainFrame* frame_ = nullptr;
};

TEST_F(GermanWindows, LoginPageHasNoEnglishLabelLeft) {
    MainPanel& panel = OpenMainWindow();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Anmeldung");
    EXPECT_EQ(LabelledBy(panel.Login().UserName()), "Benutzername: ");
    EXPECT_EQ(AccessibleName(panel.Login().UserName()), "Benutzername");
    EXPECT_EQ(panel.Login().LoginButton()->GetLabel(), "&Anmelden");
    EXPECT_EQ(panel.Login().RememberPassword()->GetLabel(), "Passwort &merken");
    std::vector<wxString> labels;
    CollectLabels(frame_, labels);
    EXPECT_GE(labels.size(), 5u);
    ExpectGerman(labels);
    ExpectGerman({frame_->GetTitle()});
}

TEST_F(GermanWindows, LoginBoxIsGerman) {
    MainPanel& panel = OpenMainWindow();
    panel.Login().UserName()->SetValue("");
    ClickButton(panel.Login().LoginButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, "Bitte geben Sie Ihren Benutzernamen ein.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Anmeldefehler");
    ExpectGerman({prompts_.messages[0].message, prompts_.messages[0].caption});
}

}  // namespace
