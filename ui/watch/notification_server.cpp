#include "ui/watch/notification_server.h"

#include <libnotify/notify.h>

#include <cstring>

bool NotificationServerOffersActions() {
    // The toolkit's notices start the library the same way; a second start is a no-op.
    if (!notify_is_initted() && !notify_init("Quorvel Bot")) return false;
    GList* capabilities = notify_get_server_caps();
    bool actions = false;
    for (GList* item = capabilities; item; item = item->next)
        if (std::strcmp(static_cast<const char*>(item->data), "actions") == 0) actions = true;
    g_list_free_full(capabilities, g_free);
    return actions;
}
