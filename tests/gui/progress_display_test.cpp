// The real progress dialog as a screen reader meets it.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include <memory>

#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "ui/accessibility.h"
#include "ui/progress.h"

namespace {

// Searches depth first: a child is tested before its own descendants, and the first match wins.
// Returns null if nothing matches.
template <typename Control>
Control* FindChild(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<Control*>(child)) return found;
        if (Control* deeper = FindChild<Control>(child)) return deeper;
    }
    return nullptr;
}

// Finds the dialog through the toolkit's global window list, as the Progress interface used here
// does not hand it out. The first match is taken, so a test must not leave its dialog open for the
// next one.
wxProgressDialog* OpenDialog() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxProgressDialog*>(window)) return dialog;
    return nullptr;
}

TEST(ProgressDisplay, BarIsNamedAfterTheOperationAndTheStepTextNamesNoButton) {
    std::unique_ptr<Progress> progress =
        DialogProgressFactory().Open("Login Progress", "Connecting to the game server", nullptr);
    wxProgressDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    wxGauge* bar = FindChild<wxGauge>(dialog);
    wxStaticText* step = FindChild<wxStaticText>(dialog);
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The toolkit ties a new step text to the button once the dialog has been shown.
    for (const char* text : {"Reading the profile", "Reading the villages"}) {
        // Events run before each update, so the second text arrives at a dialog that has already
        // handled the first.
        PumpEvents();
        progress->Update(40, text);
        EXPECT_EQ(step->GetLabel(), text);
        // The tie is checked from both ends: the text labels no control, and the button has no
        // label pointing at it.
        EXPECT_EQ(LabelFor(step), "") << text;
        EXPECT_EQ(LabelledBy(cancel), "") << text;
    }
    // Still the title given on opening, although two step texts have been set since.
    EXPECT_EQ(AccessibleName(bar), "Login Progress");
    EXPECT_EQ(AccessibleName(cancel), "Cancel");
    progress.reset();
}

TEST(ProgressDisplay, CancelButtonTellsTheOperationAtOnce) {
    std::unique_ptr<Progress> progress =
        DialogProgressFactory().Open("Login Progress", "Connecting to the game server", nullptr);
    // A counter instead of a flag, so being told twice would fail as well.
    int told = 0;
    progress->OnCancel([&] { ++told; });
    wxWindow* cancel = OpenDialog()->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    // ProcessEvent handles the click before it returns, so the checks need no event pumping.
    cancel->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(progress->WasCancelled()) << "the dialog's own handling still runs";
    progress.reset();
}

}  // namespace
