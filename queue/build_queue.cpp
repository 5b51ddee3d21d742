#include "queue/build_queue.h"

#include <algorithm>

#include "game/constants.h"
#include "game/text_number.h"

namespace {
bool SameRow(const QueueItem& a, const QueueItem& b) {
    return a.position == b.position && a.fieldCount == b.fieldCount &&
           a.resourceType == b.resourceType && a.targetLevel == b.targetLevel;
}
}  // namespace

BuildQueue::BuildQueue(const Village& village)
    : start_(WithoutUnsafeFields(village)),
      planned_(start_),
      leftOutFields_(CountUnsafeFields(village)) {}

void BuildQueue::Add(const std::string& numberText, const std::string& levelText,
                     const std::string& typeText) {
    items_.push_back({RowCount() + 1, AtoiText(numberText), typeText, levelText});
    planned_.RaiseFields(numberText, levelText, typeText);
}

bool BuildQueue::Remove(int index) {
    if (index < 0 || index >= RowCount()) return false;
    items_.erase(items_.begin() + index);
    for (size_t k = static_cast<size_t>(index); k < items_.size(); ++k)
        items_[k].position = static_cast<int32_t>(k) + 1;
    Replan();
    return true;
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
        visit(item, plan);
        Apply(item, plan);
    }
}

int BuildQueue::Load(const std::string& fileText) {
    const LoadedQueue loaded = ParseQueueFileText(fileText, start_);
    items_.clear();
    planned_ = start_;
    for (const LoadedQueueRow& row : loaded.rows) Add(row.numberText, row.levelText, row.typeText);
    MarkSaved();
    return loaded.skippedEntries;
}

std::string BuildQueue::FileText() const { return QueueFileText(items_, start_); }

bool BuildQueue::HasUnsavedRows() const {
    return !items_.empty() && !std::equal(items_.begin(), items_.end(), savedItems_.begin(),
                                          savedItems_.end(), SameRow);
}

void BuildQueue::MarkSaved() { savedItems_ = items_; }

std::vector<std::string> BuildQueue::LevelsFor(const std::string& type) const {
    std::vector<std::string> levels;
    const int lowest = planned_.LowestLevelOfType(type);
    for (const std::string& level : LevelChoices)
        if (AtoiText(level) > lowest) levels.push_back(level);
    return levels;
}

std::vector<std::string> BuildQueue::NumbersFor(const std::string& type,
                                                const std::string& level) const {
    if (type.empty()) return {};
    const int count = level.empty() ? planned_.CountFieldsOfType(type)
                                    : planned_.CountFieldsBelowLevel(type, AtoiText(level));
    const size_t shown =
        std::min(static_cast<size_t>(std::max(count, 0)), FieldNumberChoices.size());
    return std::vector<std::string>(FieldNumberChoices.begin(), FieldNumberChoices.begin() + shown);
}
