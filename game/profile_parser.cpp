#include "game/profile_parser.h"

#include <array>

#include "game/name_cap.h"
#include "game/page_scan.h"
#include "game/text_number.h"

namespace {
constexpr std::string_view PlayerLinkMarker = "spieler.php?uid=";
constexpr std::string_view RankMarker = "Rank:</td>";
constexpr std::string_view TribeMarker = "<td>Tribe:</td>";
constexpr std::string_view AllianceMarker = "<td>Alliance:</td>";
constexpr std::string_view AllianceLinkMarker = "<a href=\"allianz.php?aid=";
constexpr std::string_view VillagesMarker = "<td>Villages:</td>";
constexpr std::string_view PopulationMarker = "<td>Population:</td>";
constexpr std::string_view CoordinatesMarker = ">Coordinates</td>";
constexpr std::string_view CapitalMarker = "(Capital)";
constexpr std::string_view MerchantsMarker = "<td>Merchants</td>";
constexpr std::string_view VillageLinkMarker = "<a href=\"dorf1.php?";
constexpr std::string_view TableEndMarker = "</table>";
constexpr std::string_view CellEnd = "</td>";

/// Reads the alliance cell after the marker at p; returns the position the scan ends on.
size_t ReadAllianceCell(std::string_view page, size_t p, Account& account) {
    p = FindMarker(page, p + AllianceMarker.size(), "<td");
    p = SkipTo(page, p, '>') + 1;
    const size_t cellStart = p;
    const size_t cellEnd = FindMarker(page, p, CellEnd);
    // A link only counts when it starts inside the cell.
    const size_t link = FindMarker(page.substr(0, cellEnd), p, AllianceLinkMarker);
    if (link >= cellEnd) {
        account.allianceName = CappedName(Cut(page, cellStart, cellEnd));
        return cellEnd;
    }
    const size_t idStart = link + AllianceLinkMarker.size();
    p = SkipTo(page, idStart, '"');
    account.allianceId = Cut(page, idStart, p);
    p = SkipTo(page, p, '<');
    // The link text starts after the link tag's '>'; none before p leaves it empty.
    const size_t nameStart = SkipTo(page.substr(0, p), idStart, '>') + 1;
    account.allianceName = CappedName(Cut(page, nameStart, p));
    return p;
}

/// Handles the profile marker that begins at p; returns the position the scan ends on.
size_t ReadProfileField(std::string_view page, size_t p, size_t which, Account& account) {
    switch (which) {
        case 0:
            account.rank = ReadCellAfter(page, p, RankMarker);
            return p;
        case 1:
            account.tribe = CappedName(ReadCellAfter(page, p, TribeMarker));
            return p;
        case 2:
            return ReadAllianceCell(page, p, account);
        case 3:
            account.villageCount = ReadCellAfter(page, p, VillagesMarker);
            return p;
        default:
            account.population = ReadCellAfter(page, p, PopulationMarker);
            return p;
    }
}

/// Reads one village row from p; false when the page ended before the row was complete.
bool ReadVillageRow(std::string_view page, size_t& p, Village& village) {
    p = FindMarker(page, p, "<a");
    p = SkipTo(page, p, '>') + 1;
    size_t s = p;
    p = SkipTo(page, p, '<');
    village.name = CappedName(Cut(page, s, p));
    const size_t nameCellEnd = FindMarker(page, p, CellEnd);
    village.isCapital = FindMarker(page.substr(0, nameCellEnd), p, CapitalMarker) < nameCellEnd;
    p = FindMarker(page, nameCellEnd, "<td>") + 4;
    s = p;
    p = SkipTo(page, p, '<');
    village.population = Cut(page, s, p);
    p = FindMarker(page, p, "<td>") + 4;
    s = p;
    p = SkipTo(page, p, '<');
    village.coordinates = Cut(page, s, p);
    return p < page.size();
}
}  // namespace

void ParsePlayerId(std::string_view page, std::string& playerId) {
    size_t p = FindMarker(page, 0, PlayerLinkMarker);
    while (p < page.size()) {
        p += PlayerLinkMarker.size();
        const size_t q = SkipTo(page, p, '"');
        playerId = Cut(page, p, q);
        p = FindMarker(page, q + 1, PlayerLinkMarker);
    }
}

void ParseProfilePage(std::string_view page, Account& account) {
    ParseProfileFields(page, account);
    ParseVillageList(page, account);
}

void ParseProfileFields(std::string_view page, Account& account) {
    const std::array<std::string_view, 5> markers = {RankMarker, TribeMarker, AllianceMarker,
                                                     VillagesMarker, PopulationMarker};
    // Next occurrence of each marker, refreshed only when the scan has passed it.
    std::array<size_t, 5> next{};
    for (size_t m = 0; m < markers.size(); ++m) next[m] = FindMarker(page, 0, markers[m]);
    size_t p = 0;
    while (p < page.size()) {
        size_t which = 0;
        for (size_t m = 0; m < markers.size(); ++m) {
            if (next[m] < p) next[m] = FindMarker(page, p, markers[m]);
            if (next[m] < next[which]) which = m;
        }
        if (next[which] >= page.size()) return;
        p = ReadProfileField(page, next[which], which, account) + 1;
    }
}

void ParseVillageList(std::string_view page, Account& account) {
    size_t p = FindMarker(page, 0, CoordinatesMarker);
    Village work;
    while (p < page.size()) {
        const uint32_t wanted = static_cast<uint32_t>(AtoiText(account.villageCount));
        if (wanted <= account.villages.size()) return;
        if (!ReadVillageRow(page, p, work)) return;  // a row cut short by the page end is dropped
        account.villages.push_back(work);
        ++p;
    }
}

std::string ReadCellAfter(std::string_view page, size_t& position, std::string_view marker) {
    const size_t from = position < page.size() ? position + marker.size() : page.size();
    size_t p = FindMarker(page, from, "<td");
    p = SkipTo(page, p, '>') + 1;
    const size_t s = p;
    p = SkipTo(page, p, '<');
    position = p;
    return Cut(page, s, p);
}

std::string FindVillageLink(const Account& account, size_t villageIndex, std::string_view page) {
    if (villageIndex >= account.villages.size()) return std::string();
    const std::string& name = account.villages[villageIndex].name;
    std::string found;  // the link of a capped name, taken once no other differs
    size_t p = FindMarker(page, 0, MerchantsMarker);
    while (p < page.size() && !StartsAt(page, p, TableEndMarker)) {
        p = FindMarker(page, p, VillageLinkMarker) + VillageLinkMarker.size();
        const size_t s = p;
        p = SkipTo(page, p, '"');
        std::string query = Cut(page, s, p);
        p = SkipTo(page, p, '>') + 1;
        const size_t t = p;
        p = SkipTo(page, p, '<');
        const std::string_view text = t < p ? page.substr(t, p - t) : std::string_view();
        ++p;
        // The name was capped as it was read: the link text is compared capped alike.
        if (CappedName(text) != name) continue;
        if (text.size() <= MaxNameCharacters || text == name) return query;
        // Two long names alike in their kept part: neither is taken for the other.
        if (!found.empty() && found != query) return std::string();
        found = query;
    }
    return found;
}
