#pragma once
// The game's number for a village, as it appears in the village switch link.

#include <string>
#include <string_view>

/// True for 1 to 18 decimal digits and nothing else: safe as a file name.
bool IsVillageId(std::string_view text);
/// The number after "newdid=" in a switch query ("newdid=3" gives "3"), up to
/// the next '&'; "" when the query holds none or it is not a plain number.
std::string VillageIdFromLink(std::string_view query);
/// The number of the village that a page's village list marks as the current
/// one (the row of class "current" in the table of id "village_list"); "" when
/// the page has no such list or mark, or the number is not plain digits.
std::string CurrentVillageId(std::string_view page);
