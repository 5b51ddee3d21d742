// The bytes of an HTTP answer, as a game server sends them. The framing must
// find the same end however the bytes are cut into reads: whole, one byte at a
// time, or in pieces whose sizes the input itself decides.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/http_framing.h"

namespace {
/// Where the framing stands after the whole input.
struct Outcome {
    size_t taken = 0;
    bool complete = false;
    bool insideBody = false;

    bool operator==(const Outcome& other) const {
        return taken == other.taken && complete == other.complete && insideBody == other.insideBody;
    }
};

/// Piece sizes from a small generator seeded by the input's bytes.
class PieceSizes {
public:
    explicit PieceSizes(const std::string& bytes) {
        for (unsigned char c : bytes) state_ = (state_ ^ c) * 1099511628211ull;
    }
    size_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        const unsigned shape = static_cast<unsigned>(state_ >> 60);
        const size_t span = shape < 8 ? 4 : shape < 14 ? 64 : 4096;  // mostly small reads
        return 1 + static_cast<size_t>((state_ >> 20) % span);
    }

private:
    uint64_t state_ = 14695981039346656037ull;
};

/// Feeds the answer in pieces of the given sizes, checking what holds after every read.
template <typename NextSize>
Outcome FeedInPieces(const std::string& answer, NextSize nextSize) {
    HttpFraming framing;
    Outcome outcome;
    size_t offset = 0;
    while (offset < answer.size()) {
        const size_t size = std::min(nextSize(), answer.size() - offset);
        const bool wasComplete = framing.Complete();
        const size_t used = framing.Feed(answer.data() + offset, size);
        if (used > size) std::abort();
        if (wasComplete && (used != 0 || !framing.Complete())) std::abort();
        // Until the answer completes, every byte it is given belongs to it.
        if (!framing.Complete() && used != size) std::abort();
        if (framing.Complete() && framing.InsideFramedBody()) std::abort();
        outcome.taken += used;
        offset += size;
    }
    outcome.complete = framing.Complete();
    outcome.insideBody = framing.InsideFramedBody();
    return outcome;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const Outcome whole = FeedInPieces(answer, [&] { return answer.size(); });
    const Outcome bytes = FeedInPieces(answer, [] { return size_t{1}; });
    PieceSizes sizes(answer);
    const Outcome pieces = FeedInPieces(answer, [&] { return sizes.Next(); });
    if (!(whole == bytes) || !(whole == pieces)) std::abort();

    if (whole.complete) {
        // The answer ends at its last byte: all of it is needed, nothing more.
        const std::string exact = answer.substr(0, whole.taken);
        const Outcome again = FeedInPieces(exact, [&] { return exact.size(); });
        if (!again.complete || again.taken != exact.size()) std::abort();
        const std::string shorter = exact.substr(0, exact.size() - 1);
        if (FeedInPieces(shorter, [&] { return shorter.size(); }).complete) std::abort();
    }
    return 0;
}
