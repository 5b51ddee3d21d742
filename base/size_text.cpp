/*
 * Writes a byte count in the largest unit that divides it exactly, so nothing is rounded.
 */
#include "base/size_text.h"

#include "base/translate.h"

std::string SizeText(size_t bytes) {
    // The size test keeps 0 out of "0 MiB"; 1536 stays in bytes.
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return Fill(TrPlural("%s byte", "%s bytes", bytes), {std::to_string(bytes)});
}
