#include "session/round_hold.h"

#include <utility>

RoundHold::RoundHold(const std::shared_ptr<Count>& count) : count_(count) { ++count->held; }

RoundHold::~RoundHold() { Release(); }

RoundHold::RoundHold(RoundHold&& other) noexcept : count_(std::move(other.count_)) {
    other.count_.reset();
}

RoundHold& RoundHold::operator=(RoundHold&& other) noexcept {
    if (this != &other) {
        Release();
        count_ = std::move(other.count_);
        other.count_.reset();
    }
    return *this;
}

void RoundHold::Release() {
    const std::shared_ptr<Count> count = count_.lock();
    count_.reset();
    if (count && --count->held == 0 && count->released) count->released();
}
