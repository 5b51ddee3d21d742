#pragma once
// The one form of field query a queue file may carry.

#include <string>

/// True only for "id=" followed by one or more ASCII digits: a query that an
/// executor of queue files can act on and that cannot break a queue line.
bool IsSafeFieldQuery(const std::string& query);
