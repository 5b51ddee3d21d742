#pragma once
// What every window of the program shares. The application makes one at start
// (a test makes its own) and hands it down to the main window, its pages and
// the section windows; none of it is reached through a global.

#include <cstddef>
#include <functional>

#include "ui/operation_host.h"
#include "ui/operation_runner.h"
#include "ui/player_busy.h"
#include "ui/prompts.h"

class PasswordKeyring;
class ProgramExit;
class ProgressFactory;
class Scheduler;
class SectionWindows;

struct UiContext {
    /// `dialogs` shows every prompt and `progress` every progress display; the
    /// keyring is the one chosen at start.
    UiContext(Prompts& dialogs, ProgressFactory& progress, PasswordKeyring& keyring,
              SectionWindows& sectionWindows, ProgramExit& exit)
        : prompts(dialogs, busy),
          progress(progress),
          keyring(keyring),
          sectionWindows(sectionWindows),
          exit(exit),
          runner(operations, progress, prompts, busy) {}
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    /// The player's boxes and operations: while any is open the account
    /// watch's rounds wait.
    PlayerBusy busy;
    /// Every box and file selector goes through here, which counts those open.
    CountingPrompts prompts;
    ProgressFactory& progress;
    PasswordKeyring& keyring;
    /// The section windows open now, asked before the program ends.
    SectionWindows& sectionWindows;
    ProgramExit& exit;
    /// The background work: cancelled and waited for when the application
    /// ends, or at the latest when the context goes.
    OperationHost operations;
    OperationRunner runner;
    /// The account watch's scheduler: the toolkit's event loop when none is
    /// set; a test sets one over a clock of its own.
    Scheduler* watchScheduler = nullptr;
    /// Opens the Resources window of the village at its index the way the
    /// main window's village list does, or raises it; the main window sets it.
    std::function<void(size_t)> openResources;
};
