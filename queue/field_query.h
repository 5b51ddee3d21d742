#pragma once
// The one form of field query that may reach a queue file.

#include <string>

/// True only for "id=" followed by one or more ASCII digits: anything else a
/// game page puts into a field link (';', CR, LF, NUL, ...) could forge queue lines.
bool IsSafeFieldQuery(const std::string& query);
