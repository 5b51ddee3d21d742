#pragma once
// The build queue being edited: its rows, their positions, the plan they make
// and the choices the editor offers next.

#include <functional>
#include <string>
#include <vector>

#include "game/records.h"
#include "queue/queue_file.h"
#include "queue/queue_item.h"

/// The fields (as they stand before the row) that the row raises on the plan, in
/// the order raising picks them.
std::vector<ResourceField> FieldsRaisedBy(const QueueItem& item, const Village& plan);

/// What moving a row did: moved, or why not ("" when there was nowhere to go).
struct RowMove {
    bool moved = false;
    std::string refusal;
};

/// Rows "raise this many fields of this type to this level", kept in order and
/// applied to a planned copy of the village as they are added.
class BuildQueue {
public:
    /// An empty queue planned against the village, less its unsafe fields.
    explicit BuildQueue(const Village& village);

    const std::vector<QueueItem>& Items() const { return items_; }
    int RowCount() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    /// The village with every row applied in order.
    const Village& Planned() const { return planned_; }
    /// Calls visit for each row in order with the plan as it stands before that row.
    void VisitRows(const std::function<void(const QueueItem&, const Village&)>& visit) const;
    /// Fields of the village whose query cannot be written safely and were left out.
    int LeftOutFields() const { return leftOutFields_; }

    /// Appends a row for atoi(numberText) fields of typeText up to levelText and applies it.
    void Add(const std::string& numberText, const std::string& levelText,
             const std::string& typeText);
    /// Removes the row at the 0-based index, renumbers the rest and replans;
    /// false (nothing changed) when there is no such row.
    bool Remove(int index);
    /// Removes the rows at the 0-based indexes (in any order, repeats allowed);
    /// false (nothing changed) when one of them is no row.
    bool RemoveRows(std::vector<int> indexes);
    /// Swaps the row at index with its neighbour one place up (step -1) or down
    /// (+1) when both still raise the same fields to the same levels after it; a
    /// row that builds on the fields its neighbour raises cannot pass it.
    RowMove Move(int index, int step);
    /// Takes a field's details read after the queue began (its build page came
    /// late): the plan's field of the same query gets its production, cost and time.
    void TakeFieldDetails(const ResourceField& field);
    /// Replaces every row with the steps of a queue file's text; the count of
    /// entries left out (no such field, or an unsafe query).
    int Load(const std::string& fileText);
    /// The queue file bytes for the rows, planned against the village's current levels.
    std::string FileText() const;

    /// True while the rows differ from those last saved, loaded or set active;
    /// an empty queue has nothing to lose and never counts.
    bool HasUnsavedRows() const;
    /// Takes the rows as they stand as written (after a save or set active).
    void MarkSaved();

    /// Levels offered for a type: each of "1".."20" above its lowest planned level.
    std::vector<std::string> LevelsFor(const std::string& type) const;
    /// Numbers offered for a type and the chosen level ("" for none): "1" up to
    /// the fields of the type, or of those below the level; none without a type.
    std::vector<std::string> NumbersFor(const std::string& type, const std::string& level) const;

private:
    void Replan();
    void Renumber();
    /// Applies one row to a plan, as adding it did.
    static void Apply(const QueueItem& item, Village& plan);

    Village start_;
    Village planned_;
    std::vector<QueueItem> items_;
    std::vector<QueueItem> savedItems_;  ///< the rows as last saved, loaded or set active
    int leftOutFields_ = 0;
};
