#pragma once
// One owner for the user-visible side of every long operation: the busy
// cursor, the progress dialog with its Cancel button, the worker thread, and
// the boxes for whatever escapes the work.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/cancel_token.h"
#include "session/failure_mapping.h"
#include "session/progress_observer.h"
#include "ui/busy_cursor.h"
#include "ui/display_text.h"
#include "ui/operation_host.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "ui/unexpected_error.h"

class wxEvtHandler;
class wxWindow;

/// How an operation shows itself.
struct OperationLook {
    wxString title;
    wxString message;
    /// Open the progress display at once; otherwise only when the operation
    /// is still running after a short while (for operations specified without one).
    bool progressAtOnce = true;
};

/// The GUI side of one operation, handed to the code that presents its outcome.
class RunningOperation {
public:
    /// Update(100, "Done") on the progress display, then closes it and ends
    /// the busy cursor. Later calls do nothing.
    void Finish();
    /// Closes the progress display as it stands and ends the busy cursor.
    void Close();

private:
    friend class OperationRunner;
    std::unique_ptr<Progress> progress_;
    std::optional<BusyCursor> busy_;
};

/// Runs work on worker threads, in two forms. Run is modal: the user waits
/// with a progress display and Cancel, every other window disabled, while the
/// GUI's events flow in a loop of its own. RunInBackground shows nothing and
/// hands the result to its owner on the GUI thread. The worker never touches
/// a wx object: it posts its steps and its end to the GUI thread.
class OperationRunner {
public:
    enum class End { Finished, Cancelled, Failed };
    using Job = std::function<void(ProgressObserver&, const CancelToken&)>;

    /// Background work goes to `host`; the displays come from `progress`, the
    /// boxes for what escapes the work go through `prompts`.
    /// Each modal operation is a moment the player is busy.
    OperationRunner(OperationHost& host, ProgressFactory& progress, CountingPrompts& prompts,
                    PlayerBusy& busy)
        : host_(host), progress_(progress), prompts_(prompts), busy_(busy) {}

    /// Runs `work` on a worker thread and hands its result to `present` on the
    /// GUI thread, with the operation still open. When the user pressed Cancel,
    /// or something thrown ended it (shown in an error box), `restore` runs
    /// instead, to put back what the handler changed before it started; the
    /// display and the cursor are closed by then. Nothing runs while another
    /// operation is under way.
    template <typename Result>
    void Run(wxWindow* parent, const OperationLook& look,
             std::function<Result(ProgressObserver&, const CancelToken&)> work,
             std::function<void(Result&, RunningOperation&)> present,
             std::function<void()> restore = {});

    /// Runs work the user did not ask for on a worker thread with a child of
    /// `cancel`, showing nothing and disabling nothing; `then` gets its result
    /// on the GUI thread (also after a cancel) while `owner` still exists, and
    /// is dropped when the owner is gone or the program is ending. Work that
    /// throws has no result: it reports its failures in the result instead.
    template <typename Result>
    void RunInBackground(wxEvtHandler* owner, std::function<Result(const CancelToken&)> work,
                         std::function<void(Result&)> then, const CancelToken& cancel);

    /// The same for work that also tells how it goes: each Step it tells
    /// reaches `told` on the GUI thread, in order and before `then`, while
    /// `owner` still exists. A Step is a plain value: it crosses threads.
    template <typename Result, typename Step>
    void RunInBackground(
        wxEvtHandler* owner,
        std::function<Result(const CancelToken&, const std::function<void(Step)>&)> work,
        std::function<void(Step&)> told, std::function<void(Result&)> then,
        const CancelToken& cancel);

    /// True while no modal operation is under way.
    bool IsIdle() const { return host_.IsIdle(); }

private:
    /// Runs the job in its own loop; on Failed, `failure` holds what the job threw.
    End RunModal(wxWindow* parent, const OperationLook& look, const Job& job,
                 RunningOperation& operation, std::string& failure);
    /// `then` runs only while the owner exists, checked on the GUI thread.
    void StartInBackground(wxEvtHandler* owner,
                           std::function<void(const CancelToken&, const OperationHost::Tell&)> work,
                           const CancelToken& cancel, std::function<void(std::any&)> told,
                           std::function<void()> then);

    OperationHost& host_;
    ProgressFactory& progress_;
    CountingPrompts& prompts_;
    PlayerBusy& busy_;
};

template <typename Result>
void OperationRunner::Run(wxWindow* parent, const OperationLook& look,
                          std::function<Result(ProgressObserver&, const CancelToken&)> work,
                          std::function<void(Result&, RunningOperation&)> present,
                          std::function<void()> restore) {
    if (!IsIdle()) return;
    // The account watch waits for the operation, what it shows at its end included.
    const PlayerBusy::Moment busy(busy_);
    RunningOperation operation;
    try {
        auto result = std::make_shared<std::optional<Result>>();
        std::string failure;
        const End end = RunModal(
            parent, look,
            [work, result](ProgressObserver& progress, const CancelToken& cancel) {
                result->emplace(work(progress, cancel));
            },
            operation, failure);
        if (end == End::Finished) {
            present(**result, operation);
            operation.Finish();
            return;
        }
        operation.Close();
        if (end == End::Failed) ShowUnexpectedError(prompts_, ToDisplay(failure));
    } catch (...) {
        operation.Close();
        ShowUnexpectedError(prompts_, ToDisplay(CurrentExceptionText()));
    }
    if (restore) restore();
}

template <typename Result>
void OperationRunner::RunInBackground(wxEvtHandler* owner,
                                      std::function<Result(const CancelToken&)> work,
                                      std::function<void(Result&)> then,
                                      const CancelToken& cancel) {
    auto result = std::make_shared<std::optional<Result>>();
    StartInBackground(
        owner,
        [result, work = std::move(work)](const CancelToken& token, const OperationHost::Tell&) {
            result->emplace(work(token));
        },
        cancel, {},
        [result, then = std::move(then)] {
            if (*result) then(**result);
        });
}

template <typename Result, typename Step>
void OperationRunner::RunInBackground(
    wxEvtHandler* owner,
    std::function<Result(const CancelToken&, const std::function<void(Step)>&)> work,
    std::function<void(Step&)> told, std::function<void(Result&)> then, const CancelToken& cancel) {
    auto result = std::make_shared<std::optional<Result>>();
    StartInBackground(
        owner,
        [result, work = std::move(work)](const CancelToken& token,
                                         const OperationHost::Tell& tell) {
            result->emplace(work(token, [&tell](Step step) { tell(std::move(step)); }));
        },
        cancel,
        [told = std::move(told)](std::any& value) {
            if (auto* step = std::any_cast<Step>(&value)) told(*step);
        },
        [result, then = std::move(then)] {
            if (*result) then(**result);
        });
}
