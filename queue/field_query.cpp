/*
 * Accepts "id=" plus ASCII digits: "id=7" passes, while "id=", "ID=7" and "id=7&x" fail.
 */
#include "queue/field_query.h"

bool IsSafeFieldQuery(const std::string& query) {
    static const std::string kPrefix = "id=";
    if (query.size() <= kPrefix.size() || query.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    for (size_t i = kPrefix.size(); i < query.size(); ++i)
        if (query[i] < '0' || query[i] > '9') return false;
    return true;
}
