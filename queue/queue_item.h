#pragma once

#include <cstdint>
#include <string>

/// One row of a build queue: raise fieldCount fields of resourceType to targetLevel.
struct QueueItem {
    int32_t position = 0;  ///< 1-based row number
    int32_t fieldCount = 0;
    std::string resourceType;
    std::string targetLevel;
};
