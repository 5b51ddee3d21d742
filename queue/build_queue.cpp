/*
 * Keeps the rows of a build queue together with the village they lead to. start_ is the village
 * before any row and planned_ is start_ with the rows applied in order, so removing or moving
 * rows, or changing start_, must end in Replan, while Add applies just its new row on top.
 * Positions are 1-based and follow the order of items_. The choices for the next row come from
 * planned_, and savedItems_ is the copy that unsaved edits are measured against.
 */
#include "queue/build_queue.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "base/translate.h"
#include "game/constants.h"
#include "game/overview_text.h"
#include "game/text_number.h"

namespace {
bool SameRow(const QueueItem& a, const QueueItem& b) {
    return a.position == b.position && a.fieldCount == b.fieldCount &&
           a.resourceType == b.resourceType && a.targetLevel == b.targetLevel;
}

/// What a row does to a plan: each field it raises (by index) and the level it reaches.
using Raises = std::set<std::pair<size_t, std::string>>;

// Compares the levels before and after the raise, so the call changes plan, and a row that raises
// nothing gives an empty set.
Raises RaisesOf(const QueueItem& item, Village& plan) {
    const std::vector<ResourceField> before = plan.fields;
    plan.RaiseFields(DecimalText(item.fieldCount), item.targetLevel, item.resourceType);
    Raises raises;
    for (size_t i = 0; i < before.size() && i < plan.fields.size(); ++i)
        if (plan.fields[i].level != before[i].level) raises.emplace(i, plan.fields[i].level);
    return raises;
}

/// What the two rows at first and first + 1 raise, in that order, on the plan of the rows before.
std::pair<Raises, Raises> PairRaises(const std::vector<QueueItem>& items, size_t first,
                                     Village plan) {
    // These rows only bring the plan up to the pair; what they raise is dropped.
    for (size_t k = 0; k < first; ++k) RaisesOf(items[k], plan);
    Raises a = RaisesOf(items[first], plan);
    Raises b = RaisesOf(items[first + 1], plan);
    return {std::move(a), std::move(b)};
}

/// A field both raise sets touch, for naming what one row builds on; none when they share none.
std::optional<size_t> SharedField(const std::vector<const Raises*>& sets) {
    std::set<size_t> seen;
    // The sets come in twos, one two for each order of the rows; a field shared in either order
    // will do.
    for (size_t s = 0; s < sets.size(); s += 2) {
        std::set<size_t> first, second;
        for (const auto& raise : *sets[s]) first.insert(raise.first);
        for (const auto& raise : *sets[s + 1]) second.insert(raise.first);
        for (size_t field : first)
            if (second.count(field)) return field;
    }
    return std::nullopt;
}

/// "Row 3 builds on row 2 (both raise Woodcutter (Field 7)), so it cannot come before it."
std::string BuildsOnText(size_t earlier, const std::optional<ResourceField>& shared) {
    // earlier is a 0-based index: 1 gives rows 3 and 2.
    const std::string later = std::to_string(earlier + 2);
    const std::string before = std::to_string(earlier + 1);
    if (shared)
        // TRANSLATORS: the later row's number, the earlier row's number, then the field both
        // rows raise, such as "Woodcutter (Field 3)".
        return Fill(Tr("Row %s builds on row %s (both raise %s), so it cannot come before it."),
                    {later, before, FieldName(*shared)});
    // TRANSLATORS: the later row's number, then the earlier row's number.
    return Fill(Tr("Row %s builds on row %s, so it cannot come before it."), {later, before});
}
}  // namespace

std::vector<ResourceField> FieldsRaisedBy(const QueueItem& item, const Village& plan) {
    Village work = plan;
    std::vector<ResourceField> fields;
    // Read from plan, not from the raised copy, so the fields carry their levels before the row.
    for (const auto& raise : RaisesOf(item, work)) fields.push_back(plan.fields[raise.first]);
    return fields;
}

BuildQueue::BuildQueue(const Village& village)
    : start_(WithoutUnsafeFields(village)),
      planned_(start_),
      leftOutFields_(CountUnsafeFields(village)) {}

void BuildQueue::Add(const std::string& numberText, const std::string& levelText,
                     const std::string& typeText) {
    items_.push_back({RowCount() + 1, AtoiText(numberText), typeText, levelText});
    planned_.RaiseFields(numberText, levelText, typeText);
}

bool BuildQueue::Remove(int index) { return RemoveRows({index}); }

bool BuildQueue::RemoveRows(std::vector<int> indexes) {
    if (indexes.empty()) return false;
    for (int index : indexes)
        if (index < 0 || index >= RowCount()) return false;
    // Erasing from the back keeps the remaining indexes valid: {3, 1, 3} becomes {1, 3}, then row
    // 3 goes before row 1.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) items_.erase(items_.begin() + *it);
    Renumber();
    Replan();
    return true;
}

RowMove BuildQueue::Move(int index, int step) {
    const int other = index + step;
    if ((step != -1 && step != 1) || index < 0 || index >= RowCount() || other < 0 ||
        other >= RowCount())
        return {};
    const size_t first = static_cast<size_t>(std::min(index, other));
    std::vector<QueueItem> swapped = items_;
    std::swap(swapped[first], swapped[first + 1]);
    // Both orders are tried on copies of start_. Each row must raise the same fields to the same
    // levels either way, so the rows after the pair still find the plan they had before the swap.
    const auto [early, late] = PairRaises(items_, first, start_);
    const auto [lateFirst, earlySecond] = PairRaises(swapped, first, start_);
    if (early != earlySecond || late != lateFirst) {
        const std::optional<size_t> shared = SharedField({&early, &late, &lateFirst, &earlySecond});
        std::optional<ResourceField> field;
        if (shared) field = start_.fields[*shared];
        return {false, BuildsOnText(first, field)};
    }
    items_ = std::move(swapped);
    Renumber();
    Replan();
    return {true, ""};
}

void BuildQueue::Renumber() {
    for (size_t k = 0; k < items_.size(); ++k) items_[k].position = static_cast<int32_t>(k) + 1;
}

void BuildQueue::TakeFieldDetails(const ResourceField& field) {
    // The level is not taken over, so the rows are still planned from the levels the queue began
    // with.
    for (ResourceField& planned : start_.fields) {
        if (planned.fieldQuery != field.fieldQuery) continue;
        planned.production = field.production;
        planned.upgradeCost = field.upgradeCost;
        planned.upgradeTime = field.upgradeTime;
        planned.upgrade = field.upgrade;
    }
    Replan();
}

void BuildQueue::Replan() {
    planned_ = start_;
    for (const QueueItem& item : items_) Apply(item, planned_);
}

void BuildQueue::Apply(const QueueItem& item, Village& plan) {
    plan.RaiseFields(DecimalText(item.fieldCount), item.targetLevel, item.resourceType);
}

void BuildQueue::VisitRows(
    const std::function<void(const QueueItem&, const Village&)>& visit) const {
    Village plan = start_;
    for (const QueueItem& item : items_) {
        // The same plan object is raised further for the next row, so a visitor must copy what it
        // wants to keep.
        visit(item, plan);
        Apply(item, plan);
    }
}

int BuildQueue::Load(const std::string& fileText) {
    // Parsing comes before the clearing, so an exception from it leaves the old rows in place.
    // planned_ is then reset because Add builds on it.
    const LoadedQueue loaded = ParseQueueFileText(fileText, start_);
    items_.clear();
    planned_ = start_;
    for (const LoadedQueueRow& row : loaded.rows) Add(row.numberText, row.levelText, row.typeText);
    MarkSaved();
    return loaded.skippedEntries;
}

std::string BuildQueue::FileText() const { return QueueFileText(items_, start_); }

bool BuildQueue::HasUnsavedRows() const {
    // With both ends given, a differing row count also counts as a change.
    return !items_.empty() && !std::equal(items_.begin(), items_.end(), savedItems_.begin(),
                                          savedItems_.end(), SameRow);
}

void BuildQueue::MarkSaved() { savedItems_ = items_; }

std::vector<std::string> BuildQueue::LevelsFor(const std::string& type) const {
    std::vector<std::string> levels;
    const int lowest = planned_.LowestLevelOfType(type);
    // With a lowest planned level of 4, the offer starts at "5".
    for (const std::string& level : LevelChoices)
        if (AtoiText(level) > lowest) levels.push_back(level);
    return levels;
}

std::vector<std::string> BuildQueue::NumbersFor(const std::string& type,
                                                const std::string& level) const {
    if (type.empty()) return {};
    const int count = level.empty() ? planned_.CountFieldsOfType(type)
                                    : planned_.CountFieldsBelowLevel(type, AtoiText(level));
    std::vector<std::string> numbers(FieldNumberChoices.begin(), FieldNumberChoices.end());
    // A negative count becomes 0 before the cast, which would turn it into a huge size; the list's
    // own length is the upper bound.
    numbers.resize(std::min(static_cast<size_t>(std::max(count, 0)), numbers.size()));
    return numbers;
}
