#pragma once
// Desktop notifications through the toolkit (libnotify: any freedesktop
// notification server).

#include "session/watch_events.h"

/// Shows the notice on the desktop; false when no notification server took it.
bool ShowDesktopNotice(const WatchNotice& notice);
