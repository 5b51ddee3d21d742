#include "queue/field_query.h"

bool IsSafeFieldQuery(const std::string& query) {
    static const std::string prefix = "id=";
    if (query.size() <= prefix.size() || query.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < query.size(); ++i)
        if (query[i] < '0' || query[i] > '9') return false;
    return true;
}
