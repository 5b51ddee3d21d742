#pragma once
// What the answers of one flow hold at once: a login, a village switch, a
// Resources read with its build pages. One answer has its own limit; this one
// keeps many answers just under it from adding up to more than the program holds.
// An answer counts from its first byte until the flow lets it go.

#include <atomic>
#include <cstddef>

class AnswerTally {
public:
    /// Counts `bytes` more unless the sum would pass `limit`; false then, and
    /// nothing is counted. Safe from any thread.
    bool Add(size_t bytes, size_t limit);
    /// Counts `bytes` less: an answer the flow has read and let go.
    void Release(size_t bytes);
    /// The bytes counted so far.
    size_t Bytes() const { return bytes_.load(); }

private:
    std::atomic<size_t> bytes_{0};
};
