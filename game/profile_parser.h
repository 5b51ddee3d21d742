#pragma once
// Scanners for the post-login answer, the profile page and the village overview.

#include <cstddef>
#include <string>
#include <string_view>

#include "game/records.h"

/// Sets playerId from the last "spieler.php?uid=" link of the page.
void ParsePlayerId(std::string_view page, std::string& playerId);
/// ParseProfileFields, then ParseVillageList.
void ParseProfilePage(std::string_view page, Account& account);
/// Rank, tribe, alliance, village count and population.
void ParseProfileFields(std::string_view page, Account& account);
/// Appends the rows of the village table, up to villageCount villages in all.
void ParseVillageList(std::string_view page, Account& account);
/// Text of the next table cell after the marker at position; position ends on its '<'.
std::string ReadCellAfter(std::string_view page, size_t& position, std::string_view marker);
/// The switch query of the overview link whose text is the village's name, or "".
/// A long link text is capped as the name was (CappedName); when two such texts
/// read alike but link to different villages, neither is taken ("").
std::string FindVillageLink(const Account& account, size_t villageIndex, std::string_view page);
