/*
 * Gathers one answer in a single string, header lines first and the decoded body behind them,
 * asking the limits before each append. The first AddBody call ends the head, so header lines have
 * to come before it. Take empties the buffer, after which Head has nothing left to show.
 */
#include "net/answer_text.h"

#include <algorithm>
#include <cctype>

#include "net/answer_tally.h"

namespace {
bool StartsStatusLine(std::string_view line) { return line.compare(0, 5, "HTTP/") == 0; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlankLine(std::string_view line) { return line == "\n" || line == "\r\n"; }
}  // namespace

// The answer's own limit is asked first, so a refusal there adds nothing to the tally. Without a
// flow only that limit counts.
bool AnswerText::Fits(size_t more) {
    if (text_.size() + more > maxBytes_) return false;
    flowFull_ = flow_ && !flow_->Add(more, flowLimit_);
    return !flowFull_;
}

bool AnswerText::AddHeaderLine(std::string_view line) {
    if (bodyStarted_) return true;
    if (StartsStatusLine(line)) text_.clear();
    if (!Fits(line.size())) return false;
    text_.append(line);
    headSize_ = text_.size();
    return true;
}

bool AnswerText::AddBody(std::string_view bytes, long long expected) {
    if (!Fits(bytes.size())) return false;
    // With a 300-byte head, 5000 expected bytes and a limit of 4000, room for 4000 is reserved: an
    // announced length cannot claim more than the limit.
    if (!bodyStarted_ && expected > 0)
        text_.reserve(std::min(text_.size() + static_cast<size_t>(expected), maxBytes_));
    bodyStarted_ = true;
    text_.append(bytes);
    return true;
}

std::string AnswerText::Take() {
    std::string text = std::move(text_);
    text_.clear();
    // "a\nbc" becomes "a\n"; a text with no LF becomes empty.
    const size_t lastLf = text.rfind('\n');
    text.resize(lastLf == std::string::npos ? 0 : lastLf + 1);
    return text;
}

std::optional<std::string> HeaderValue(std::string_view answer, std::string_view name) {
    size_t start = answer.find('\n');  // the status line is no header line
    while (start != std::string_view::npos && start + 1 < answer.size()) {
        ++start;
        size_t end = answer.find('\n', start);
        std::string_view line = answer.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end + 1 - start);
        // Stops at the end of the head, so a body line that looks like a header is not matched.
        if (IsBlankLine(line)) break;
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameNameIgnoringCase(line.substr(0, colon), name)) {
            size_t value = colon + 1;
            while (value < line.size() && (line[value] == ' ' || line[value] == '\t')) ++value;
            std::string_view rest = line.substr(value);
            if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
            return std::string(rest);
        }
        start = end;
    }
    return std::nullopt;
}
