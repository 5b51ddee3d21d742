#include "ui/operation_runner.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "ui/gettext.h"

namespace {

// An operation without a progress display at once shows one after this long.
const std::chrono::milliseconds kLateProgress(400);

/// One operation's wait on the GUI thread: the worker posts its steps and its
/// end here; the wait shows the steps, passes Cancel on to the worker, and
/// leaves its loop on the end. Pending posts go with it, so none outlives it.
class OperationWait : public wxEvtHandler {
public:
    OperationWait(wxWindow* parent, const OperationLook& look, ProgressFactory& factory,
                  std::unique_ptr<Progress>& progress)
        : parent_(parent),
          look_(look),
          factory_(factory),
          progress_(progress),
          lateProgress_(this) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OpenProgress(); });
    }

    /// Runs the job on a worker thread until it ends; `error` holds what it threw.
    OperationRunner::End Run(const OperationRunner::Job& job, std::exception_ptr& error);

private:
    /// The worker's observer: each step is posted to the wait.
    class PostingObserver : public ProgressObserver {
    public:
        explicit PostingObserver(OperationWait& wait) : wait_(wait) {}
        void Step(int value, const std::string& text) override {
            wait_.CallAfter([&wait = wait_, value, text] { wait.ShowStep(value, text); });
        }

    private:
        OperationWait& wait_;
    };

    void OpenProgress();
    void ShowStep(int value, const std::string& text);
    void CancelWork();
    void WorkEnded();

    wxWindow* parent_;
    const OperationLook& look_;
    ProgressFactory& factory_;
    std::unique_ptr<Progress>& progress_;
    CancelToken cancel_;
    wxGUIEventLoop loop_;
    wxTimer lateProgress_;
    bool cancelled_ = false;
    bool ended_ = false;
    bool looping_ = false;  // inside loop_.Run(), even while a loop inside it runs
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

OperationRunner::End OperationWait::Run(const OperationRunner::Job& job,
                                        std::exception_ptr& error) {
    if (look_.progressAtOnce)
        OpenProgress();
    else
        lateProgress_.StartOnce(static_cast<int>(kLateProgress.count()));

    std::thread worker([this, job, &error] {
        PostingObserver observer(*this);
        try {
            job(observer, cancel_);
        } catch (...) {
            error = std::current_exception();  // read only after the join
        }
        CallAfter([this] { WorkEnded(); });
    });
    WorkerGuard guard(worker, cancel_);
    // The end is posted after every step, so all steps are shown when the loop ends.
    if (!ended_) {
        looping_ = true;
        loop_.Run();
        looping_ = false;
    }
    worker.join();
    lateProgress_.Stop();
    if (progress_) progress_->OnCancel({});  // the display may outlive this wait
    if (cancelled_) return OperationRunner::End::Cancelled;
    return error ? OperationRunner::End::Failed : OperationRunner::End::Finished;
}

void OperationWait::OpenProgress() {
    if (progress_ || ended_) return;
    progress_ = factory_.Open(look_.title, look_.message, parent_);
    progress_->OnCancel([this] { CancelWork(); });
}

void OperationWait::ShowStep(int value, const std::string& text) {
    if (progress_) progress_->Update(value, ToDisplay(text));
}

void OperationWait::CancelWork() {
    if (cancelled_ || ended_) return;
    cancelled_ = true;
    cancel_.Cancel();  // the worker's connections close at their next wait
}

void OperationWait::WorkEnded() {
    ended_ = true;
    // Also right when a box of the work's own opened a loop inside ours: the
    // toolkit then leaves ours as soon as that one ends.
    if (looping_) loop_.ScheduleExit();
}

}  // namespace

void RunningOperation::Finish() {
    if (progress_) progress_->Update(100, _("Done"));
    Close();
}

void RunningOperation::Close() {
    progress_.reset();
    busy_.reset();
}

OperationRunner::End OperationRunner::RunModal(wxWindow* parent, const OperationLook& look,
                                               const Job& job, RunningOperation& operation,
                                               std::string& failure) {
    const OperationHost::UnderWay underWay(host_);
    // Disabled windows still repaint; they only take no input until the end.
    auto disabler = std::make_unique<wxWindowDisabler>(true);
    operation.busy_.emplace();
    std::exception_ptr error;
    const End end = OperationWait(parent, look, progress_, operation.progress_).Run(job, error);
    disabler.reset();
    if (end != End::Failed) return end;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        failure = CurrentExceptionText();
    }
    return end;
}

void OperationRunner::StartInBackground(
    wxEvtHandler* owner, std::function<void(const CancelToken&, const OperationHost::Tell&)> work,
    const CancelToken& cancel, std::function<void(std::any&)> told, std::function<void()> then) {
    // The host keeps `told` and `done` on the GUI thread, so the weak reference never leaves it.
    const wxWeakRef<wxEvtHandler> target(owner);
    host_.StartInBackground(
        std::move(work), cancel,
        [target, told = std::move(told)](std::any& value) {
            if (target && told) told(value);
        },
        [target, then = std::move(then)] {
            if (target) then();
        });
}
