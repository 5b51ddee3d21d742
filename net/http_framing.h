#pragma once
// Tells where an HTTP answer ends by its own framing, so that a server which
// keeps the connection open is not waited out.

#include <cstddef>
#include <cstdint>
#include <string>

/// Follows the bytes of one HTTP answer as they arrive. The answer is complete
/// when a Content-Length body has fully arrived, or when the last chunk of a
/// chunked body and its trailer have. Without either framing (or with one it
/// cannot read) the answer ends only when the server closes the connection.
class HttpFraming {
public:
    /// Takes the next received bytes; returns how many of them belong to the
    /// answer (all of them until it completes, none after).
    size_t Feed(const char* data, size_t size);
    /// True once the answer has ended by its framing.
    bool Complete() const { return state_ == State::Done; }
    /// True while a framed body has begun and has not ended yet, so that a
    /// close of the connection now would cut the answer short.
    bool InsideFramedBody() const;

private:
    enum class State {
        Headers,
        Unframed,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        Done
    };

    size_t FeedLine(const char* data, size_t size);
    void TakeLine(const std::string& line);
    void TakeHeaderLine(const std::string& line);
    void StartBody();
    void TakeChunkSize(const std::string& line);

    State state_ = State::Headers;
    std::string line_;
    bool statusSeen_ = false;
    bool bodiless_ = false;
    bool chunked_ = false;
    bool transferCoded_ = false;
    bool lengthKnown_ = false;
    bool lengthBad_ = false;
    uint64_t length_ = 0;
    uint64_t remaining_ = 0;
};
