#include "game/resource_parser.h"

#include "game/figure_text.h"
#include "game/name_cap.h"
#include "game/page_scan.h"

namespace {
constexpr std::string_view ResourceBarMarker = "=\"lres0\"";
constexpr std::string_view QuotedTitle = "title=\"";
constexpr std::string_view Title = "title=";
constexpr std::string_view FieldMapMarker = "<map name=\"rx\">";
constexpr std::string_view CurrentMarker = ">Current";
constexpr std::string_view CostsMarker = "<b>Costs</b>";
constexpr std::string_view ClockMarker = "clock.gif\"";
constexpr size_t MaxStocks = 4;
constexpr size_t MaxFields = 18;

/// Reads one resource-bar entry from p; p ends on the '<' after the capacity.
ResourceStock ReadStock(std::string_view page, size_t& p) {
    ResourceStock stock;
    p = FindMarker(page, p, QuotedTitle) + QuotedTitle.size();
    size_t s = p;
    p = SkipTo(page, p, '"');
    stock.name = CappedName(Cut(page, s, p));
    p = FindMarker(page, p, Title) + Title.size();
    s = p;
    p = SkipTo(page, p, '>');
    stock.production = Cut(page, s, p);
    s = ++p;
    p = SkipTo(page, p, '/');
    stock.amount = Cut(page, s, p);
    s = ++p;
    p = SkipTo(page, p, '<');
    stock.capacity = Cut(page, s, p);
    return stock;
}

/// Reads one map area from p; p ends on the closing quote of the level.
ResourceField ReadField(std::string_view page, size_t& p) {
    ResourceField field;
    p = FindMarker(page, p, "id=");
    size_t s = p;
    p = SkipTo(page, p, '"');
    field.fieldQuery = Cut(page, s, p);
    p = FindMarker(page, p, QuotedTitle);
    s = p < page.size() ? p + QuotedTitle.size() : page.size();
    p = FindMarker(page, s, " l");
    field.type = Cut(page, s, p);
    p = FindMarker(page, p, "l ") + 2;
    s = p;
    p = SkipTo(page, p, '"');
    field.level = Cut(page, s, p);
    return field;
}

/// The figure after the next cost icon, up to the stop byte.
std::string ReadCostFigure(std::string_view page, size_t& p, char stop) {
    p = FindMarker(page, p, "<img");
    p = SkipTo(page, p, '>') + 1;
    const size_t s = p;
    p = SkipTo(page, p, stop);
    return Cut(page, s, p);
}
}  // namespace

void ParseResourceStocks(Village& village, std::string_view page) {
    village.stocks.clear();
    size_t p = FindMarker(page, 0, ResourceBarMarker);
    if (p < page.size()) {
        // An entry is read only where its title starts: no stock is made from nothing.
        while (village.stocks.size() < MaxStocks &&
               FindMarker(page, p, QuotedTitle) < page.size()) {
            village.stocks.push_back(ReadStock(page, p));
            if (++p >= page.size()) break;
        }
    }
    // The crop balance stands after the '/' of the next bar entry.
    p = FindMarker(page, p, QuotedTitle);
    p = SkipTo(page, p, '/') + 1;
    const size_t s = p;
    p = SkipTo(page, p, '<');
    village.cropProduction = Cut(page, s, p);
}

void ParseResourceFields(Village& village, std::string_view page) {
    village.fields.clear();
    size_t p = FindMarker(page, 0, FieldMapMarker);
    if (p >= page.size()) return;
    // An area is read only where its "id=" stands: no field is made from nothing.
    while (village.fields.size() < MaxFields && FindMarker(page, p, "id=") < page.size()) {
        village.fields.push_back(ReadField(page, p));
        if (++p >= page.size()) break;
    }
}

void ParseFieldDetails(Village& village, std::string_view buildPage, size_t fieldIndex) {
    if (fieldIndex >= village.fields.size()) return;
    ResourceField& field = village.fields[fieldIndex];
    const std::string_view page = buildPage;
    size_t p = FindMarker(page, 0, CurrentMarker);
    p = FindMarker(page, p, "<b>") + 3;
    size_t s = p;
    p = SkipTo(page, p, '<');
    field.production = Cut(page, s, p);

    p = FindMarker(page, p, CostsMarker);
    const bool hasCosts = p < page.size();
    const char* const labels[] = {"Wood: ", "Clay: ", "Iron: ", "Wheat: "};
    std::string cost;
    field.upgrade = UpgradeFigures{};
    field.upgrade.readAtLevel = field.level;
    for (size_t r = 0; r < 4; ++r) {
        // The wheat figure ends at a blank, the others at the next tag.
        const std::string figure = ReadCostFigure(page, p, r < 3 ? '<' : ' ');
        cost += labels[r] + figure;
        if (hasCosts) field.upgrade.cost[r] = ReadCountNumber(figure);
    }
    field.upgradeCost = cost;

    p = FindMarker(page, p, ClockMarker);
    const bool hasClock = p < page.size();
    p = SkipTo(page, p, '>') + 2;  // past the '>' and the blank after it
    s = p;
    p = SkipTo(page, p, '<');
    field.upgradeTime = Cut(page, s, p);
    if (hasClock) field.upgrade.seconds = ReadDurationSeconds(field.upgradeTime);
}
