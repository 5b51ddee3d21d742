#include "net/transport_text.h"

#include <cstring>

std::string SystemErrorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

std::string DurationText(int ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " milliseconds";
    int seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}
