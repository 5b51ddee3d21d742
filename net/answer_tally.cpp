/*
 * Keeps one byte count through lock-free compare-and-swap loops, so a refused addition is never
 * seen by another thread, not even briefly.
 */
#include "net/answer_tally.h"

bool AnswerTally::Add(size_t bytes, size_t limit) {
    size_t now = bytes_.load();
    do {
        if (bytes > limit || now > limit - bytes) return false;
    } while (!bytes_.compare_exchange_weak(now, now + bytes));
    return true;
}

void AnswerTally::Release(size_t bytes) {
    size_t now = bytes_.load();
    while (!bytes_.compare_exchange_weak(now, now > bytes ? now - bytes : 0)) {
    }
}
