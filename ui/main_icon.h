#pragma once

#include <wx/icon.h>

/// The window icon "MAIN_ICON" of the main and the section window.
wxIcon MainIcon();
