/*
 * Finds where an HTTP answer ends by running its bytes through a state machine, whatever the size
 * of the pieces they arrive in. Feed counts off body bytes without looking at them and hands the
 * rest to FeedLine, which gathers whole lines for TakeLine. The header lines set flags that
 * StartBody weighs at the blank line to choose how the body will end. Framing that cannot be read
 * turns the state to Unframed, which is never left, so the answer then runs to the close.
 */
#include "net/http_framing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// A header or chunk-size line longer than this is no HTTP framing we can read.
const size_t kMaxLineLength = 64 * 1024;

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// A decimal length of digits only; false for anything else or an absurd size.
bool ParseDecimal(const std::string& text, uint64_t& value) {
    // Eighteen digits stay below 2^63, so the sum cannot overflow. A sign, an inner space or a
    // list such as "5, 5" fails the digit test.
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

/// A hexadecimal chunk size; false for anything else or an absurd size.
bool ParseHex(const std::string& text, uint64_t& value) {
    // Fifteen hex digits fill at most 60 bits, so the value cannot overflow; "1a" gives 1 * 16 +
    // 10 = 26.
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}
}  // namespace

size_t HttpFraming::Feed(const char* data, size_t size) {
    size_t used = 0;
    while (used < size && state_ != State::Done) {
        if (state_ == State::Unframed) return size;
        if (state_ == State::FixedBody || state_ == State::ChunkData) {
            // remaining_ is above zero here, since a zero length or chunk size never leads to
            // these states, so each pass moves on. With 10 left and 4 bytes given, 6 stay for the
            // next Feed.
            uint64_t take = std::min<uint64_t>(remaining_, size - used);
            used += static_cast<size_t>(take);
            remaining_ -= take;
            if (remaining_ == 0)
                state_ = state_ == State::FixedBody ? State::Done : State::ChunkEnd;
        } else {
            used += FeedLine(data + used, size - used);
        }
    }
    return used;
}

bool HttpFraming::InsideFramedBody() const {
    // A close inside the trailer loses no page data, so it counts as an end.
    return state_ == State::FixedBody || state_ == State::ChunkSize || state_ == State::ChunkData ||
           state_ == State::ChunkEnd;
}

size_t HttpFraming::FeedLine(const char* data, size_t size) {
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', size));
    size_t taken = lf ? static_cast<size_t>(lf - data) + 1 : size;
    // A line may come in several pieces, so an unfinished one waits in line_; the LF itself is not
    // stored.
    line_.append(data, lf ? taken - 1 : taken);
    if (line_.size() > kMaxLineLength) {
        state_ = State::Unframed;
        line_.clear();
        return taken;
    }
    if (lf) {
        // Tested only once the LF is here, because CR and LF may arrive in different calls.
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        std::string line;
        line.swap(line_);
        TakeLine(line);
    }
    return taken;
}

void HttpFraming::TakeLine(const std::string& line) {
    switch (state_) {
        case State::Headers:
            if (!statusSeen_) {
                statusSeen_ = true;
                // "HTTP/1.1 200 OK": interim (1xx) answers and non-HTTP text are read to the close.
                if (line.compare(0, 5, "HTTP/") != 0) {
                    state_ = State::Unframed;
                    return;
                }
                size_t space = line.find(' ');
                std::string code = space == std::string::npos ? "" : line.substr(space + 1, 3);
                if (code.empty() || code[0] == '1') state_ = State::Unframed;
                bodiless_ = code == "204" || code == "304";
            } else if (line.empty()) {
                StartBody();
            } else {
                TakeHeaderLine(line);
            }
            break;
        case State::ChunkSize:
            TakeChunkSize(line);
            break;
        case State::ChunkEnd:
            // Only the line break may follow a chunk's data; anything else means the sizes no
            // longer match the bytes.
            state_ = line.empty() ? State::ChunkSize : State::Unframed;
            break;
        case State::Trailer:
            if (line.empty()) state_ = State::Done;
            break;
        default:
            break;
    }
}

void HttpFraming::TakeHeaderLine(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string name = Lowered(Trimmed(line.substr(0, colon)));
    std::string value = Trimmed(line.substr(colon + 1));
    if (name == "content-length") {
        uint64_t length = 0;
        // A repeated equal length is accepted, a differing one is not. lengthBad_ is never reset,
        // so a later good header cannot repair it.
        if (!ParseDecimal(value, length) || (lengthKnown_ && length != length_)) lengthBad_ = true;
        lengthKnown_ = true;
        length_ = length;
    } else if (name == "transfer-encoding") {
        // The last coding decides: only a chunked body has an end of its own.
        size_t comma = value.rfind(',');
        std::string last = comma == std::string::npos ? value : value.substr(comma + 1);
        transferCoded_ = true;
        // So "gzip, chunked" counts as chunked and "chunked, gzip" does not; a later header line
        // of this name overrides an earlier one.
        chunked_ = Lowered(Trimmed(last)) == "chunked";
    }
}

// The order matters: a transfer coding goes before a Content-Length, which then does not decide
// where the body ends.
void HttpFraming::StartBody() {
    if (bodiless_) {
        state_ = State::Done;
    } else if (transferCoded_) {
        state_ = chunked_ ? State::ChunkSize : State::Unframed;
    } else if (lengthKnown_ && !lengthBad_) {
        remaining_ = length_;
        state_ = length_ == 0 ? State::Done : State::FixedBody;
    } else {
        state_ = State::Unframed;
    }
}

void HttpFraming::TakeChunkSize(const std::string& line) {
    uint64_t size = 0;
    // Without a ';' find gives npos and the whole line is taken; with one, the extension is
    // dropped, so "1a;x=1" reads as 26.
    if (!ParseHex(Trimmed(line.substr(0, line.find(';'))), size)) {
        state_ = State::Unframed;
    } else if (size == 0) {
        state_ = State::Trailer;
    } else {
        remaining_ = size;
        state_ = State::ChunkData;
    }
}
