#pragma once
// The moments the player is busy with a box or an operation. The prompts and
// the operations each mark theirs here, in one place, and while any lasts the
// account watch's rounds are held: a round never begins under the player's hands.

#include <functional>

#include "session/round_hold.h"

class PlayerBusy {
public:
    /// One box or operation, for as long as it lives.
    class Moment {
    public:
        explicit Moment(PlayerBusy& busy);
        ~Moment();
        Moment(const Moment&) = delete;
        Moment& operator=(const Moment&) = delete;

    private:
        PlayerBusy& busy_;
    };

    /// True while a box is open or an operation runs.
    bool Any() const { return moments_ > 0; }
    /// Where the holds come from while a watch exists (empty when none does); a
    /// watch made during a moment is held at once.
    void HoldWith(std::function<RoundHold()> take);

private:
    void Enter();
    void Leave();

    int moments_ = 0;
    std::function<RoundHold()> take_;
    RoundHold hold_;
};
