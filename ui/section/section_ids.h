#pragma once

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
