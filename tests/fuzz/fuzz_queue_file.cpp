// Queue file text: the first 18 bytes give the field levels, the rest is the file.
// A level byte with its high bit set gives that field a query taken from the
// file's own entries, as a hostile game page could: whatever the page and the
// file hold, a saved file has only "UPDATE:id=<digits>;" lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/constants.h"
#include "game/request_target.h"
#include "queue/queue_file.h"

namespace {
/// The entries of a file as loading finds them: from a ':' up to the next ';'.
std::vector<std::string> EntryQueries(const std::string& text) {
    std::vector<std::string> queries;
    size_t p = 0;
    for (;;) {
        const size_t colon = text.find(':', p);
        if (colon == std::string::npos) break;
        const size_t semicolon = text.find(';', colon + 1);
        if (semicolon == std::string::npos) break;
        queries.push_back(text.substr(colon + 1, semicolon - colon - 1));
        p = semicolon + 1;
    }
    return queries;
}

/// Every line is "UPDATE:" + a safe field query + ";", each ended by LF.
bool HoldsOnlyStepLines(const std::string& saved) {
    static const std::string kStart = "UPDATE:";
    size_t p = 0;
    while (p < saved.size()) {
        const size_t lf = saved.find('\n', p);
        if (lf == std::string::npos) return false;
        const std::string line = saved.substr(p, lf - p);
        if (line.size() < kStart.size() + 1 || line.compare(0, kStart.size(), kStart) != 0 ||
            line.back() != ';')
            return false;
        if (!IsSafeFieldQuery(line.substr(kStart.size(), line.size() - kStart.size() - 1)))
            return false;
        p = lf + 1;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t levelBytes = size < 18 ? size : 18;
    const std::string text(reinterpret_cast<const char*>(data) + levelBytes, size - levelBytes);
    const std::vector<std::string> entries = EntryQueries(text);
    Village village;
    for (size_t i = 0; i < 18; ++i) {
        const uint8_t levelByte = i < levelBytes ? data[i] : 0;
        ResourceField field;
        field.type = ResourceTypeNames[i % ResourceTypeNames.size()];
        field.fieldQuery = "id=" + std::to_string(i + 1);
        if ((levelByte & 0x80) && !entries.empty()) field.fieldQuery = entries[i % entries.size()];
        field.level = std::to_string(static_cast<int>(levelByte % 24) - 2);
        village.fields.push_back(field);
    }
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
    // Nothing from the page or the file can put another line into a queue file.
    if (!HoldsOnlyStepLines(saved)) std::abort();
    return 0;
}
