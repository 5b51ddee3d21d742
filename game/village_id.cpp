/*
 * Extracts a village's number from a switch link or from the village list of a page.
 * CurrentVillageId narrows the page step by step, to the table, the current row and the link's
 * query, and leaves the query to VillageIdFromLink. Both return a number only if IsVillageId
 * accepts it, and "" otherwise.
 */
#include "game/village_id.h"

namespace {
constexpr std::string_view IdKey = "newdid=";
constexpr size_t MaxIdDigits = 18;
constexpr std::string_view VillageListMarker = "id=\"village_list\"";
constexpr std::string_view CurrentRowMarker = "class=\"current\"";
constexpr std::string_view RowEnd = "</tr>";
constexpr std::string_view TableEnd = "</table>";
}  // namespace

bool IsVillageId(std::string_view text) {
    if (text.empty() || text.size() > MaxIdDigits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string VillageIdFromLink(std::string_view query) {
    size_t start = query.find(IdKey);
    // The key must start the query or follow a separator, so "xnewdid=" does not count.
    while (start != std::string_view::npos && start > 0 && query[start - 1] != '?' &&
           query[start - 1] != '&')
        start = query.find(IdKey, start + 1);
    if (start == std::string_view::npos) return "";
    start += IdKey.size();
    // In "?newdid=12&id=4" the key follows the '?', and the number runs up to the '&', giving
    // "12".
    const size_t end = query.find('&', start);
    const std::string_view id =
        query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return IsVillageId(id) ? std::string(id) : "";
}

std::string CurrentVillageId(std::string_view page) {
    const size_t list = page.find(VillageListMarker);
    if (list == std::string_view::npos) return "";
    // Searching from the list's marker skips tables that end before it. If no end tag follows,
    // npos makes the slice run to the end of the page.
    const size_t end = page.find(TableEnd, list);
    const std::string_view table =
        page.substr(list, end == std::string_view::npos ? end : end - list);
    const size_t row = table.find(CurrentRowMarker);
    if (row == std::string_view::npos) return "";
    const size_t rowEnd = table.find(RowEnd, row);
    const std::string_view cells =
        table.substr(row, rowEnd == std::string_view::npos ? rowEnd : rowEnd - row);
    // The slice passed on starts at the key itself, so VillageIdFromLink finds it at position 0,
    // whatever stood before it in the row.
    const size_t link = cells.find("newdid=");
    if (link == std::string_view::npos) return "";
    const size_t quote = cells.find('"', link);
    return VillageIdFromLink(
        cells.substr(link, quote == std::string_view::npos ? quote : quote - link));
}
