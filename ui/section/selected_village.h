#pragma once

#include <wx/string.h>

#include "game/records.h"

/// A copy of the account's selected village, or an empty village when the
/// index names none, so the section window never reads past the list.
Village SelectedVillageOrEmpty(const Account& account);

/// The village's name as the section window shows it: "Aldricsburg (capital)"
/// for the capital, so the fact is in words and not only in a mark.
wxString VillageHeading(const Village& village);
