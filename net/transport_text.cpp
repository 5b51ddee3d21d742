/*
 * Turns error numbers and millisecond counts into message text, with translated singular and
 * plural forms for durations.
 */
#include "net/transport_text.h"

#include <cstring>

#include "base/translate.h"

std::string SystemErrorText(int error) {
    char text[256];
    return strerror_r(error, text, sizeof text);
}

std::string DurationText(int ms) {
    // 1500 stays "1500 milliseconds", since whole seconds would drop the half.
    if (ms % 1000 != 0)
        return Fill(TrPlural("%s millisecond", "%s milliseconds", static_cast<unsigned long>(ms)),
                    {std::to_string(ms)});
    const int seconds = ms / 1000;
    return Fill(TrPlural("%s second", "%s seconds", static_cast<unsigned long>(seconds)),
                {std::to_string(seconds)});
}
