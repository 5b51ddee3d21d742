#pragma once
// The queue file format: one "UPDATE:" + field query + ";" line per level step.

#include <string>
#include <vector>

#include "base/size_text.h"
#include "game/records.h"
#include "queue/queue_item.h"

/// A copy of the village without the fields whose query could not be written
/// safely into a queue line; such fields take no part in planning or saving.
Village WithoutUnsafeFields(const Village& village);
/// How many fields WithoutUnsafeFields leaves out.
int CountUnsafeFields(const Village& village);

/// The exact bytes a save writes for the queue, planned against the village's
/// current levels (empty for an empty queue); unsafe fields never appear.
std::string QueueFileText(const std::vector<QueueItem>& queue, const Village& village);

/// A row that loading a queue file adds: Number, Level and Resource Type texts.
struct LoadedQueueRow {
    std::string numberText;
    std::string levelText;
    std::string typeText;
};

/// What a queue file gives back against a village.
struct LoadedQueue {
    std::vector<LoadedQueueRow> rows;
    int skippedEntries = 0;  ///< entries that name no safe field of the village
};

/// Queue files larger than this are not loaded; a save of the largest plan stays far below it.
constexpr size_t MaxQueueFileBytes = MiB;

/// Reads the entries of a queue file's text (':' ... ';') against the village.
LoadedQueue ParseQueueFileText(const std::string& text, const Village& village);
