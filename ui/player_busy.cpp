#include "ui/player_busy.h"

#include <utility>

PlayerBusy::Moment::Moment(PlayerBusy& busy) : busy_(busy) { busy_.Enter(); }

PlayerBusy::Moment::~Moment() { busy_.Leave(); }

void PlayerBusy::HoldWith(std::function<RoundHold()> take) {
    take_ = std::move(take);
    RoundHold previous = std::move(hold_);
    if (take_ && moments_ > 0) hold_ = take_();
}

void PlayerBusy::Enter() {
    if (moments_++ == 0 && take_) hold_ = take_();
}

void PlayerBusy::Leave() {
    if (--moments_ > 0) return;
    // Moved out first: letting go may begin a round that waited.
    RoundHold hold = std::move(hold_);
}
