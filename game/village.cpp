// Village's members: the planning arithmetic here, the texts and the ticking
// from the modules that hold them.
#include <algorithm>

#include "game/overview_text.h"
#include "game/records.h"
#include "game/text_number.h"
#include "game/ticker.h"

namespace {
constexpr int HighestLevel = 20;

/// Index of the field of type t with the highest level below target, first on ties; -1 if none.
long BestFieldBelow(const std::vector<ResourceField>& fields, const std::string& t, int target) {
    // An index rather than a pointer, so that RaiseFields can change the field while
    // PickFieldToRaise only reads it.
    long best = -1;
    int bestLevel = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != t) continue;
        const int level = AtoiText(fields[i].level);
        if (level >= target) continue;
        // The test for best < 0 lets in the first match whatever its level, even one below zero.
        // Levels 3, 5, 5 and 7 with target 6 give index 1: 7 is too high, and the second 5 is not
        // greater than the first.
        if (best < 0 || level > bestLevel) {
            best = static_cast<long>(i);
            bestLevel = level;
        }
    }
    return best;
}
}  // namespace

int Village::CountFieldsOfType(const std::string& t) const {
    return static_cast<int>(std::count_if(fields.begin(), fields.end(),
                                          [&](const ResourceField& f) { return f.type == t; }));
}

// Counts by the same test as BestFieldBelow, so a result of 0 means that PickFieldToRaise has no
// field to give for the same type and level.
int Village::CountFieldsBelowLevel(const std::string& t, int level) const {
    return static_cast<int>(std::count_if(
        fields.begin(), fields.end(),
        [&](const ResourceField& f) { return f.type == t && AtoiText(f.level) < level; }));
}

int Village::LowestLevelOfType(const std::string& t) const {
    // The search starts from the highest level, so a type without fields gives 20, and so does one
    // whose fields all stand above it.
    int lowest = HighestLevel;
    for (const ResourceField& f : fields)
        if (f.type == t) lowest = std::min(lowest, static_cast<int>(AtoiText(f.level)));
    return lowest;
}

// Takes each chosen field straight to the target, not one level up. Levels 2, 4 and 4 with count 2
// and target 5 become 2, 5 and 5. A count that is zero, negative or not a number changes nothing.
void Village::RaiseFields(const std::string& countText, const std::string& targetLevelText,
                          const std::string& t) {
    const int32_t count = AtoiText(countText);
    const int target = AtoiText(targetLevelText);
    for (int32_t n = 0; n < count; ++n) {
        const long best = BestFieldBelow(fields, t, target);
        if (best < 0) return;  // no field qualifies any more, nor will one later
        // The field now reads as the target and no longer counts as below it, so each round picks
        // another field.
        fields[static_cast<size_t>(best)].level = targetLevelText;
    }
}

ResourceField Village::PickFieldToRaise(const std::string& t, int target) const {
    const long best = BestFieldBelow(fields, t, target);
    if (best >= 0) return fields[static_cast<size_t>(best)];
    // The blank field has no type or query to act on; its level "-1" is the mark by which a caller
    // can tell that nothing qualified.
    ResourceField blank;
    blank.level = "-1";
    return blank;
}

std::optional<ResourceField> Village::FindFieldByQuery(const std::string& q) const {
    for (const ResourceField& f : fields)
        if (f.fieldQuery == q) return f;
    return std::nullopt;
}

void Village::AdvanceStocks(const std::vector<int32_t>& increments) {
    AddToStocks(stocks, increments);
}

std::string Village::FieldOverviewText() const { return FieldOverviewOf(fields); }

std::string Village::ProductionSummaryText() const { return ProductionSummaryOf(*this); }
