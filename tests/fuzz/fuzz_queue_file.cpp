// Queue file text: the first 18 bytes give the field levels, the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/constants.h"
#include "queue/queue_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Village village;
    const size_t levelBytes = size < 18 ? size : 18;
    for (size_t i = 0; i < 18; ++i) {
        ResourceField field;
        field.type = ResourceTypeNames[i % ResourceTypeNames.size()];
        field.fieldQuery = "id=" + std::to_string(i + 1);
        field.level = std::to_string(i < levelBytes ? static_cast<int>(data[i] % 24) - 2 : 0);
        village.fields.push_back(field);
    }
    const std::string text(reinterpret_cast<const char*>(data) + levelBytes, size - levelBytes);
    const LoadedQueue loaded = ParseQueueFileText(text, village);
    std::vector<QueueItem> queue;
    for (const LoadedQueueRow& row : loaded.rows) {
        QueueItem item;
        item.position = static_cast<int32_t>(queue.size()) + 1;
        item.fieldCount = 1;
        item.resourceType = row.typeText;
        item.targetLevel = row.levelText;
        queue.push_back(item);
    }
    // A loaded plan saves back to one step line per loaded row.
    const std::string saved = QueueFileText(queue, village);
    if (ParseQueueFileText(saved, village).rows.size() != loaded.rows.size()) std::abort();
    return 0;
}
