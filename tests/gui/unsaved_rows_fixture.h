#pragma once
// The set-up shared by the tests that guard rows not yet saved: a section window
// over a hidden main window, with a queue file already in the working folder.

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "session/session_model.h"
#include "ui/section/section_window.h"

class BuildQueuePanel;
class wxFrame;

/// A section window over a hidden main window, with Queues/plan.queue holding OldQueueBytes.
class UnsavedRowsFixture : public testing::Test {
public:
    /// The section window's title.
    static constexpr const char* Title = "Quorvel Bot - Resources";
    /// The bytes of Queues/plan.queue before a test writes to it.
    static constexpr const char* OldBytes = "UPDATE:id=6;\n";
    /// The bytes of the row AddUnsavedRow adds: the level-5 woodcutter id=5 to 6.
    static constexpr const char* RowBytes = "UPDATE:id=5;\n";

protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    /// Closes every window and opens the section window afresh, with no prompt
    /// recorded and a program that is not ending.
    void OpenSection();
    BuildQueuePanel* Queue();
    /// Adds the row whose bytes are UnsavedRowBytes.
    void AddUnsavedRow();
    std::string FrameTitle();
    /// True once the window is gone, after deferred destruction ran.
    bool SectionClosed();

    ScopedWorkingDirectory dir_;
    SectionPrompts prompts_;
    std::unique_ptr<TestUi> ui_;
    SessionModel model_;
    wxFrame* mainWindow_ = nullptr;
    SectionWindow* frame_ = nullptr;
    wxWeakRef<SectionWindow> section_;
};
