#include "ui/operation_runner.h"

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "ui/display_text.h"
#include "ui/prompts.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the waiting loop looks at the worker and the Cancel button.
const int kTickMs = 10;
// An operation without a progress display at once shows one after this long.
const std::chrono::milliseconds kLateProgress(400);

bool g_running = false;

/// What the worker hands over to the GUI thread.
struct Handover {
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> steps;
    std::atomic<bool> done{false};
    std::exception_ptr error;
};

/// The worker's observer: steps wait in the handover until the GUI thread takes them.
class HandoverObserver : public ProgressObserver {
public:
    explicit HandoverObserver(Handover& handover) : handover_(handover) {}
    void Step(int value, const std::string& text) override {
        std::lock_guard<std::mutex> lock(handover_.mutex);
        handover_.steps.emplace_back(value, text);
    }

private:
    Handover& handover_;
};

/// Calls a function on every tick of the waiting loop.
class TickTimer : public wxTimer {
public:
    explicit TickTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
    void Notify() override { tick_(); }

private:
    std::function<void()> tick_;
};

/// Stops and joins the worker when the wait is left by an exception.
class WorkerGuard {
public:
    WorkerGuard(std::thread& worker, const CancelToken& cancel)
        : worker_(worker), cancel_(cancel) {}
    ~WorkerGuard() {
        if (!worker_.joinable()) return;
        cancel_.Cancel();
        worker_.join();
    }

private:
    std::thread& worker_;
    CancelToken cancel_;
};

class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
};

}  // namespace

void RunningOperation::Finish() {
    if (progress_) progress_->Update(100, "Done");
    Close();
}

void RunningOperation::Close() {
    progress_.reset();
    busy_.reset();
}

bool OperationRunner::IsIdle() { return !g_running; }

OperationRunner::End OperationRunner::Run(wxWindow* parent, const OperationLook& look,
                                          const Job& job, RunningOperation& operation,
                                          std::string& failure) {
    RunningFlag running;
    // Disabled windows still repaint; they only take no input until the end.
    auto disabler = std::make_unique<wxWindowDisabler>(true);
    operation.busy_.emplace();
    if (look.progressAtOnce)
        operation.progress_ = GetProgressFactory().Open(look.title, look.message, parent);

    auto handover = std::make_shared<Handover>();
    CancelToken cancel;
    std::thread worker([handover, cancel, job] {
        HandoverObserver observer(*handover);
        try {
            job(observer, cancel);
        } catch (...) {
            handover->error = std::current_exception();
        }
        handover->done = true;
    });
    WorkerGuard guard(worker, cancel);

    bool cancelled = false;
    const Clock::time_point start = Clock::now();
    auto takeSteps = [&] {
        std::vector<std::pair<int, std::string>> steps;
        {
            std::lock_guard<std::mutex> lock(handover->mutex);
            steps.swap(handover->steps);
        }
        if (!operation.progress_) return;
        for (const auto& [value, text] : steps) operation.progress_->Update(value, ToDisplay(text));
    };

    wxGUIEventLoop loop;
    TickTimer timer([&] {
        takeSteps();
        if (!operation.progress_ && Clock::now() - start >= kLateProgress)
            operation.progress_ = GetProgressFactory().Open(look.title, look.message, parent);
        if (!cancelled && operation.progress_ && operation.progress_->WasCancelled()) {
            cancelled = true;
            cancel.Cancel();  // the worker's connections close at their next wait
        }
        if (handover->done && loop.IsRunning()) loop.ScheduleExit();
    });
    timer.Start(kTickMs);
    loop.Run();
    timer.Stop();
    worker.join();
    takeSteps();
    disabler.reset();

    if (cancelled) return End::Cancelled;
    if (handover->error) {
        try {
            std::rethrow_exception(handover->error);
        } catch (...) {
            failure = CurrentExceptionText();
        }
        return End::Failed;
    }
    return End::Finished;
}

void RunInBackground(std::function<void(const CancelToken&)> work, const CancelToken& cancel,
                     std::function<void()> done) {
    // Detached: the GUI thread never waits for it; a cancel closes its connections.
    std::thread([work = std::move(work), cancel, done = std::move(done)]() mutable {
        try {
            work(cancel);
        } catch (...) {
            // The work reports its own failures; nothing more can be told here.
        }
        if (wxTheApp) wxTheApp->CallAfter(std::move(done));
    }).detach();
}

bool ModalUnderWay() {
    if (PromptsOpen() || !OperationRunner::IsIdle()) return true;
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && wxTheApp && active != wxTheApp->GetMainLoop();
}

void ShowUnexpectedError(const wxString& what) {
    GetPrompts().ShowMessage("Something went wrong: " + what +
                                 "\n\nNothing was changed. You can go on working; if it keeps "
                                 "happening, restart Quorvel Bot.",
                             "Quorvel Bot - Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "the computer ran out of memory.";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown error.";
    }
}
