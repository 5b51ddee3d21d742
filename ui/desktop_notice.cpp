#include "ui/desktop_notice.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

#include "game/notification_markup.h"
#include "ui/display_text.h"

bool ShowDesktopNotice(const WatchNotice& notice) {
    // Without a server the toolkit would log an error box; the caller shows the
    // sentence in its status line instead.
    const wxLogNull quiet;
    // Notification servers read markup in the texts, which hold page text.
    wxNotificationMessage message(ToDisplay(NotificationMarkup(notice.summary)),
                                  ToDisplay(NotificationMarkup(notice.body)));
    return message.Show(wxNotificationMessage::Timeout_Auto);
}
