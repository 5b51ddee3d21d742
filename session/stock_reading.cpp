/*
 * Turns a village's stock figures into a reading, and readings into CSV lines and back. ReadingOf
 * builds the reading, FormatReading writes it as one line, and ParseHistory cuts a whole text into
 * lines for ParseReading. A line that fails a check is left out without an error, which is also
 * how the header line drops out. HistoryHeader, FormatReading and ParseReading must agree on the
 * order of the columns.
 */
#include "session/stock_reading.h"

#include <cstdio>
#include <ctime>

#include "game/affordability.h"
#include "game/figure_text.h"

const char* const HistoryHeader =
    "time,wood,clay,iron,crop,wood capacity,clay capacity,iron capacity,crop capacity,"
    "wood per hour,clay per hour,iron per hour,crop per hour";

namespace {
// The time and three figures per stock: 1 + 3 * 4 = 13, as many as the header has columns.
constexpr size_t FieldCount = 1 + 3 * StockCount;
// Years outside this range are no reading of ours.
constexpr int FirstYear = 1970;
constexpr int LastYear = 9999;

/// The line cut at commas.
std::vector<std::string_view> Fields(std::string_view line) {
    // The fields are views into `line` and last only as long as its text. Empty fields count too:
    // "a,,b" gives three, and an empty line gives one.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

/// A plain decimal figure, optionally negative, nothing else around it.
std::optional<int64_t> PlainFigure(std::string_view text) {
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses an empty text and a lone minus. At most 18 digits pass, and these fit in an int64_t,
    // whose largest value has 19.
    if (text.size() == digits || text.size() > digits + 18) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return ReadWholeNumber(text);
}

/// Digits of a fixed width at `at`, or -1.
int DigitsAt(std::string_view text, size_t at, size_t width) {
    // There is no bounds check here: ParseUtcTime makes sure of the 20 characters first. Its range
    // checks also catch the -1.
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
}  // namespace

std::optional<StockReading> ReadingOf(const Village& village, UnixSeconds time) {
    if (village.stocks.size() < StockCount) return std::nullopt;
    StockReading reading;
    reading.time = time;
    for (size_t i = 0; i < StockCount; ++i) {
        const StockFigures figures = ReadStockFigures(village.stocks[i]);
        // One unreadable figure drops the whole reading, so no zero stands in for it.
        if (!figures.amount || !figures.capacity || !figures.perHour) return std::nullopt;
        reading.amount[i] = *figures.amount;
        reading.capacity[i] = *figures.capacity;
        reading.perHour[i] = *figures.perHour;
    }
    return reading;
}

std::string UtcTimeText(UnixSeconds time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm utc{};
    // A time that gmtime_r cannot convert comes out as the start of 1970, not as an error.
    if (!gmtime_r(&t, &utc)) return "1970-01-01T00:00:00Z";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::optional<UnixSeconds> ParseUtcTime(std::string_view text) {
    // 2026-12-15T14:05:00Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    std::tm utc{};
    const int year = DigitsAt(text, 0, 4);
    const int month = DigitsAt(text, 5, 2);
    const int day = DigitsAt(text, 8, 2);
    const int hour = DigitsAt(text, 11, 2);
    const int minute = DigitsAt(text, 14, 2);
    const int second = DigitsAt(text, 17, 2);
    if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // A tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11.
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const std::time_t time = timegm(&utc);
    // timegm rolls 31 February over into March; such a text is no time of ours.
    if (UtcTimeText(time) != text) return std::nullopt;
    return static_cast<UnixSeconds>(time);
}

std::string FormatReading(const StockReading& reading) {
    std::string line = UtcTimeText(reading.time);
    for (const auto* figures : {&reading.amount, &reading.capacity, &reading.perHour})
        for (int64_t value : *figures) line += "," + std::to_string(value);
    return line;
}

std::optional<StockReading> ParseReading(std::string_view line) {
    // ParseHistory cuts at '\n' alone, so a "\r\n" ending leaves a '\r' that would spoil the last
    // figure.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != FieldCount) return std::nullopt;
    StockReading reading;
    const std::optional<UnixSeconds> time = ParseUtcTime(fields[0]);
    if (!time) return std::nullopt;
    reading.time = *time;
    std::array<int64_t, 4>* targets[] = {&reading.amount, &reading.capacity, &reading.perHour};
    // The division picks the group and the remainder the stock: field 7 gives 6 / 4 = 1 and 6 % 4
    // = 2, the iron capacity.
    for (size_t f = 1; f < FieldCount; ++f) {
        const std::optional<int64_t> value = PlainFigure(fields[f]);
        if (!value) return std::nullopt;
        (*targets[(f - 1) / StockCount])[(f - 1) % StockCount] = *value;
    }
    return reading;
}

std::vector<StockReading> ParseHistory(std::string_view text) {
    std::vector<StockReading> readings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is still tried; `start` then passes the end and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        if (std::optional<StockReading> reading = ParseReading(text.substr(start, end - start)))
            readings.push_back(*reading);
        start = end + 1;
    }
    return readings;
}
