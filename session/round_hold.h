#pragma once
// A hold on the account watch's rounds, taken while a box of the player's is
// open or one of the player's operations runs: no round begins while any hold
// lives, and a round that fell due begins when the last one goes.

#include <functional>
#include <memory>

class RoundHold {
public:
    /// The holds of one watch: how many live, and what runs when the last goes.
    struct Count {
        int held = 0;
        std::function<void()> released;
    };

    /// Holds nothing.
    RoundHold() = default;
    /// Holds the count's rounds until it goes; a no-op once the count is gone.
    explicit RoundHold(const std::shared_ptr<Count>& count);
    ~RoundHold();
    RoundHold(RoundHold&& other) noexcept;
    RoundHold& operator=(RoundHold&& other) noexcept;
    RoundHold(const RoundHold&) = delete;
    RoundHold& operator=(const RoundHold&) = delete;

    /// Lets go early; a no-op once let go.
    void Release();

private:
    std::weak_ptr<Count> count_;
};
