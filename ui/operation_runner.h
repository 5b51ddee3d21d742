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
#include "ui/unexpected_error.h"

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

/// Runs work on a worker thread and keeps the GUI's events flowing (in a loop
/// of its own) until the worker posts its end, so windows repaint and Cancel
/// answers. Every other window is disabled meanwhile. The worker never touches
/// a wx object: it posts its steps and its end to the GUI thread.
class OperationRunner {
public:
    enum class End { Finished, Cancelled, Failed };

    using Job = std::function<void(ProgressObserver&, const CancelToken&)>;

    /// Runs the job; on Failed, `failure` holds what the job threw.
    static End Run(wxWindow* parent, const OperationLook& look, const Job& job,
                   RunningOperation& operation, std::string& failure);
    /// True while no operation of the program's host is under way.
    static bool IsIdle();
};

/// Runs work the user did not ask for on a worker thread, showing nothing and
/// disabling nothing; `done` then runs on the GUI thread (also after a cancel).
/// Whoever owns `done`'s target must check that it still exists. At the end of
/// the program the work is cancelled and waited for, and `done` does not run.
void RunInBackground(std::function<void(const CancelToken&)> work, const CancelToken& cancel,
                     std::function<void()> done);
/// True while a modal box or a file selector of the prompts is open, or an
/// operation waits in its own loop: no time to start anything else.
bool ModalUnderWay();

/// Runs `work` on a worker thread and hands its result to `present` on the GUI
/// thread, with the operation still open. When the user pressed Cancel, or
/// something thrown ended it (shown in an error box), `restore` runs instead,
/// to put back what the handler changed before it started; the display and
/// the cursor are closed by then.
template <typename Result>
void RunOperation(wxWindow* parent, const OperationLook& look,
                  std::function<Result(ProgressObserver&, const CancelToken&)> work,
                  std::function<void(Result&, RunningOperation&)> present,
                  std::function<void()> restore = {}) {
    if (!OperationRunner::IsIdle()) return;
    RunningOperation operation;
    try {
        auto result = std::make_shared<std::optional<Result>>();
        std::string failure;
        const OperationRunner::End end = OperationRunner::Run(
            parent, look,
            [work, result](ProgressObserver& progress, const CancelToken& cancel) {
                result->emplace(work(progress, cancel));
            },
            operation, failure);
        if (end == OperationRunner::End::Finished) {
            present(**result, operation);
            operation.Finish();
            return;
        }
        operation.Close();
        if (end == OperationRunner::End::Failed) ShowUnexpectedError(ToDisplay(failure));
    } catch (...) {
        operation.Close();
        ShowUnexpectedError(ToDisplay(CurrentExceptionText()));
    }
    if (restore) restore();
}
