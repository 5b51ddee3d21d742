#include "ui/main_icon.h"

#include "ui/main_icon.xpm"

wxIcon MainIcon() { return wxICON(MAIN_ICON); }
