#pragma once

#include "game/records.h"

/// A copy of the account's selected village, or an empty village when the
/// index names none, so the section window never reads past the list.
Village SelectedVillageOrEmpty(const Account& account);
