#pragma once
// Several pages of one session read over a few connections at once.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "net/request_context.h"

/// Reads every build page over up to `connections` connections at once (one
/// after another for 1) and returns them in the order of `fieldQueries`.
/// `pageDone` runs on the calling thread after each page with the count read
/// before it. The first failure stops the other reads and is thrown; a
/// cancelled context throws OperationCancelled.
std::vector<std::string> FetchBuildPages(const RequestContext& context,
                                         const std::string& sessionCookie,
                                         const std::vector<std::string>& fieldQueries,
                                         int connections,
                                         const std::function<void(size_t doneBefore)>& pageDone);
