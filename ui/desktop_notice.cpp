#include "ui/desktop_notice.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

#include <utility>

#include "game/notification_markup.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/notification_server.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/section_windows.h"

namespace {
/// Notices kept for their "Open"; an older one's action is no longer offered.
constexpr size_t MostOffered = 20;

std::unique_ptr<wxNotificationMessage> NoticeMessage(const WatchNotice& notice) {
    // Notification servers read markup in the texts, which hold page text.
    return std::make_unique<wxNotificationMessage>(ToDisplay(NotificationMarkup(notice.summary)),
                                                   ToDisplay(NotificationMarkup(notice.body)));
}

/// The section windows the village's notice is for: its own, or all for the account's.
std::vector<SectionPanel*> PanelsFor(const SectionWindows& windows, std::optional<size_t> village) {
    std::vector<SectionPanel*> panels;
    for (SectionWindow* window : windows.Open()) {
        SectionPanel* panel = window->Panel();
        if (!village || panel->VillageIndex() == village) panels.push_back(panel);
    }
    return panels;
}
}  // namespace

bool ShowDesktopNotice(const WatchNotice& notice) {
    // Without a server the toolkit would log an error box; the caller shows the
    // sentence in its status line instead.
    const wxLogNull quiet;
    return NoticeMessage(notice)->Show(wxNotificationMessage::Timeout_Auto);
}

DesktopNotifier::DesktopNotifier(const SessionModel& model, SectionWindows& windows,
                                 std::function<void(size_t)> openVillage)
    : model_(model), windows_(windows), openVillage_(std::move(openVillage)) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Tell(const WatchNotice& notice, std::optional<size_t> village) {
    const std::vector<SectionPanel*> panels = PanelsFor(windows_, village);
    for (SectionPanel* panel : panels) panel->ShowNotice(ToDisplay(notice.body));
    if (!ProgramSettings::Load().Notify() || ShowOnDesktop(notice, village)) return;
    for (SectionPanel* panel : panels) panel->NoticesCannotShow();
}

bool DesktopNotifier::ShowOnDesktop(const WatchNotice& notice, std::optional<size_t> village) {
    const Account& account = model_.GetAccount();
    if (!village || *village >= account.villages.size()) return ShowDesktopNotice(notice);
    // The summary names the village too: a notice is often read by its first line alone.
    const WatchNotice named{account.villages[*village].name + ": " + notice.summary, notice.body};
    if (!NotificationServerOffersActions()) return ShowDesktopNotice(named);
    const wxLogNull quiet;
    std::unique_ptr<wxNotificationMessage> message = NoticeMessage(named);
    const size_t index = *village;
    message->AddAction(wxID_OPEN, _("Open"));
    message->Bind(wxEVT_NOTIFICATION_MESSAGE_ACTION, [this, index](wxCommandEvent& event) {
        if (event.GetId() == wxID_OPEN && openVillage_) openVillage_(index);
    });
    if (!message->Show(wxNotificationMessage::Timeout_Auto)) return false;
    offered_.push_back(std::move(message));
    if (offered_.size() > MostOffered) offered_.pop_front();
    return true;
}
