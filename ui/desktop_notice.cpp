#include "ui/desktop_notice.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

#include "ui/display_text.h"

bool ShowDesktopNotice(const WatchNotice& notice) {
    // Without a server the toolkit would log an error box; the caller shows the
    // sentence in its status line instead.
    const wxLogNull quiet;
    wxNotificationMessage message(ToDisplay(notice.summary), ToDisplay(notice.body));
    return message.Show(wxNotificationMessage::Timeout_Auto);
}
