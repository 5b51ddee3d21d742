#pragma once

/// Control ids of the section window's panel.
enum TabPanelId {
    ID_BACK_TO_SELECTION_BUTTON = 5999,
    ID_SECTION_EXIT_BUTTON = 6000,
    ID_TICKER = 6001,
    ID_NOTIFY_BOX = 6002,
};

/// Control ids of the build queue page; they repeat ids of other panels.
enum BuildQueuePanelId {
    ID_RESOURCE_TYPE_CHOICE = 5999,
    ID_NUMBER_CHOICE = 6000,
    ID_LEVEL_CHOICE = 6001,
    ID_QUEUE_LIST = 6002,
    ID_ADD_BUTTON = 6003,
    ID_REMOVE_BUTTON = 6004,
    ID_SET_ACTIVE_BUTTON = 6005,
    ID_LOAD_QUEUE_BUTTON = 6006,
    ID_SAVE_QUEUE_BUTTON = 6007,
};
