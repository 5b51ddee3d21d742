/*
 * Turns a build queue into step lines and reads such lines back into rows. Both directions work on
 * a copy of the village without its unsafe fields and raise levels in that copy as they go, so
 * each row or entry is planned on top of the earlier ones and their order matters. The caller's
 * village is not changed.
 */
#include "queue/queue_file.h"

#include <algorithm>

#include "game/request_target.h"
#include "game/text_number.h"

namespace {
/// Most level steps one unit writes; only absurd page levels come near it.
constexpr long long MaxStepsPerUnit = 1000;

/// True for the record PickFieldToRaise gives when no field qualifies.
bool IsBlankField(const ResourceField& f) {
    // All six conditions must hold: a field that merely lacks one text is not taken for the blank
    // record.
    return f.type.empty() && f.fieldQuery.empty() && f.level == "-1" && f.production.empty() &&
           f.upgradeCost.empty() && f.upgradeTime.empty();
}

/// Appends the step lines of one queue row and raises the fields in work.
void AppendRowSteps(const QueueItem& item, Village& work, std::string& text) {
    const int32_t target = AtoiText(item.targetLevel);
    for (int32_t unit = 0; unit < item.fieldCount; ++unit) {
        const ResourceField field = work.PickFieldToRaise(item.resourceType, target);
        if (IsBlankField(field)) return;  // blank: nothing left below
        // Subtracts as long long, so extreme levels cannot overflow int32_t. Target 5 from level 3
        // gives 2 lines; a level at or above the target gives none.
        const long long steps =
            std::min(static_cast<long long>(target) - AtoiText(field.level), MaxStepsPerUnit);
        const std::string line = "UPDATE:" + field.fieldQuery + ";\n";
        for (long long s = 0; s < steps; ++s) text += line;
        // Raises the working copy, so the next unit's pick sees the new level.
        work.RaiseFields("1", item.targetLevel, item.resourceType);
    }
}
}  // namespace

Village WithoutUnsafeFields(const Village& village) {
    Village safe = village;
    safe.fields.clear();
    for (const ResourceField& field : village.fields)
        if (IsSafeFieldQuery(field.fieldQuery)) safe.fields.push_back(field);
    return safe;
}

int CountUnsafeFields(const Village& village) {
    int count = 0;
    for (const ResourceField& field : village.fields)
        if (!IsSafeFieldQuery(field.fieldQuery)) ++count;
    return count;
}

std::string QueueFileText(const std::vector<QueueItem>& queue, const Village& village) {
    Village work = WithoutUnsafeFields(village);
    std::string text;
    for (const QueueItem& item : queue) AppendRowSteps(item, work, text);
    return text;
}

LoadedQueue ParseQueueFileText(const std::string& text, const Village& village) {
    LoadedQueue loaded;
    Village planned = WithoutUnsafeFields(village);
    size_t p = 0;
    while (p < text.size()) {
        const size_t colon = text.find(':', p);
        if (colon == std::string::npos) break;
        const size_t semicolon = text.find(';', colon + 1);
        if (semicolon == std::string::npos) break;  // an unfinished entry is dropped
        // Moves past the entry before judging it; otherwise a skipped entry would be read again
        // without end.
        p = semicolon + 1;
        const std::string query = text.substr(colon + 1, semicolon - colon - 1);
        const std::optional<ResourceField> field =
            IsSafeFieldQuery(query) ? planned.FindFieldByQuery(query) : std::nullopt;
        if (!field) {
            ++loaded.skippedEntries;
            continue;
        }
        // The file holds no levels, so an entry means one step above the planned level: 3 gives a
        // row to level 4.
        const std::string level = DecimalText(static_cast<long long>(AtoiText(field->level)) + 1);
        loaded.rows.push_back({"1", level, field->type});
        planned.RaiseFields("1", level, field->type);
    }
    return loaded;
}
