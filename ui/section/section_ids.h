#pragma once

/// Control ids of the section window's panel.
enum TabPanelId {
    ID_BACK_TO_SELECTION_BUTTON = 5999,
    ID_SECTION_EXIT_BUTTON = 6000,
    ID_TICKER = 6001,
    ID_NOTIFY_BOX = 6002,
};
