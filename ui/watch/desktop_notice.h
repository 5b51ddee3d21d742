#pragma once
// The account watch's notices: on the desktop through the toolkit (libnotify:
// any freedesktop notification server), with an "Open" action where the server
// offers actions, and in the status line of the village's open section windows.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "session/account_watch.h"
#include "session/watch_events.h"

class SectionWindows;
class SessionModel;
class wxNotificationMessage;

/// Shows the notice on the desktop; false when no notification server took it.
bool ShowDesktopNotice(const WatchNotice& notice);

class DesktopNotifier : public Notifier {
public:
    /// The sentences go to the status lines of `windows`; `openVillage` raises
    /// the window of the village at its index: the notice's "Open".
    DesktopNotifier(const SessionModel& model, SectionWindows& windows,
                    std::function<void(size_t)> openVillage);
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    /// The sentence goes to the status lines; the notice to the desktop while
    /// "Notify me" is on. A village's notice names it and offers "Open".
    void Tell(const WatchNotice& notice, std::optional<size_t> village) override;

private:
    /// False when no notification server took the notice.
    bool ShowOnDesktop(const WatchNotice& notice, std::optional<size_t> village);

    const SessionModel& model_;
    SectionWindows& windows_;
    std::function<void(size_t)> openVillage_;
    /// Notices that offer "Open" live until their action can no longer come.
    std::deque<std::unique_ptr<wxNotificationMessage>> offered_;
};
