/*
 * Builds a section window over a hidden main window, with the queue file reset to known bytes, and
 * gives tests short ways to add a row and see whether the window closed. OpenSection must run
 * first, since Queue and FrameTitle use frame_.
 */
#include "gui/unsaved_rows_fixture.h"

#include <wx/frame.h>

#include <filesystem>

#include "ui/section/build_queue_panel.h"
#include "ui/section/section_panel.h"

namespace fs = std::filesystem;

void UnsavedRowsFixture::OpenSection() {
    // Old windows go first, because the TestUi they were opened with is replaced below.
    DestroyAllTopLevelWindows();
    fs::remove_all("Queues");
    fs::create_directory("Queues");
    WriteTextFile("Queues/plan.queue", OldBytes);
    ui_ = std::make_unique<TestUi>(prompts_);
    mainWindow_ = new wxFrame(nullptr, wxID_ANY, "Quorvel Bot - Build Options");
    Account account = SampleAccount();
    LogIn(model_, account);
    frame_ = new SectionWindow(ui_->Context(), mainWindow_, Title, Section::Resources, model_,
                               wxDefaultPosition, wxSize(840, 520));
    mainWindow_->Hide();
    section_ = frame_;
    prompts_.questions.clear();
    prompts_.answers.clear();
    prompts_.files.clear();
    prompts_.fileAnswers.clear();
}

BuildQueuePanel* UnsavedRowsFixture::Queue() { return frame_->Panel()->QueuePage(); }

void UnsavedRowsFixture::AddUnsavedRow() { AddRow(Queue(), "Woodcutter", "6", "1"); }

std::string UnsavedRowsFixture::FrameTitle() { return frame_->GetTitle().utf8_string(); }

bool UnsavedRowsFixture::SectionClosed() {
    PumpEvents();
    // The weak reference empties itself when the window is destroyed, whereas frame_ would dangle.
    return !section_;
}
