#pragma once
// An answer as the page scanners read it: the status line and the header
// lines, each with its line end, then the body, de-chunked and decoded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class AnswerTally;

class AnswerText {
public:
    explicit AnswerText(size_t maxBytes) : maxBytes_(maxBytes) {}
    /// Counts every byte also on the flow's tally, which may hold `flowLimit` at most.
    AnswerText(size_t maxBytes, AnswerTally& flow, size_t flowLimit)
        : maxBytes_(maxBytes), flow_(&flow), flowLimit_(flowLimit) {}

    /// One header line as the library hands it over, line end included. A
    /// status line starts the head anew, so an interim 1xx answer leaves
    /// nothing behind; lines after the body has begun (trailers) are left out.
    /// False when the answer would grow past the limit.
    bool AddHeaderLine(std::string_view line);
    /// The next decoded bytes of the body; false past the limit. The first
    /// call makes room for `expected` bytes more when that is known (-1 when not).
    bool AddBody(std::string_view bytes, long long expected = -1);
    /// The status line and header lines of the final answer.
    std::string_view Head() const { return std::string_view(text_).substr(0, headSize_); }
    /// The whole text up to its last LF: bytes after it are no line of the answer.
    std::string Take();
    /// True when it was the flow's limit, not the answer's, that a byte would have passed.
    bool FlowFull() const { return flowFull_; }

private:
    /// True when `more` bytes fit in the answer and in the flow's tally, which counts them.
    bool Fits(size_t more);

    size_t maxBytes_;
    AnswerTally* flow_ = nullptr;
    size_t flowLimit_ = 0;
    bool flowFull_ = false;
    std::string text_;  // the head, then the body right behind it (one buffer, no copy)
    size_t headSize_ = 0;
    bool bodyStarted_ = false;
};

/// The value of the first header line of the answer's head whose name is
/// `name` in any case: the text after the colon and its blanks, up to the LF
/// (a CR in front of it stays). Nothing when no header line has that name.
std::optional<std::string> HeaderValue(std::string_view answer, std::string_view name);
