#pragma once

#include "session/session_model.h"  // the page numbers

/// Control ids of the main panel's pages.
enum MainPanelId {
    ID_LOGIN_BUTTON = 5999,
    ID_SELECT_VILLAGE_BUTTON = 6000,
    ID_RESOURCES_BUTTON = 6001,
    ID_BUILDINGS_BUTTON = 6002,
    ID_UNITS_BUTTON = 6003,
    ID_VILLAGE_LIST = 6004,
    ID_BACK_BUTTON = 6005,
    ID_EXIT_BUTTON = 6006,
    ID_LOGOUT_BUTTON = 6007,
};
