#pragma once

#include <wx/icon.h>
#include <wx/iconbndl.h>

/// The window icon "MAIN_ICON" of the main and the section window at its smallest size.
wxIcon MainIcon();

/// The window icon at every size it is drawn in (16 to 256 px), for SetIcons.
wxIconBundle MainIcons();
