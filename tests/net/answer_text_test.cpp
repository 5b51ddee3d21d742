// The answer text the scanners get, gathered from the library's pieces.
#include "net/answer_text.h"

#include <gtest/gtest.h>

namespace {
// The final status line replaces the interim head. Take ends at the last complete line, so
// "page\nend" yields "page\n".
TEST(AnswerText, InterimAnswerLeavesNothingAndTrailersStayOut) {
    AnswerText answer(1000);
    answer.AddHeaderLine("HTTP/1.1 100 Continue\r\n");
    answer.AddHeaderLine("\r\n");
    answer.AddHeaderLine("HTTP/1.1 200 OK\r\n");
    answer.AddHeaderLine("\r\n");
    answer.AddBody("page\nend");
    answer.AddHeaderLine("X-Trailer: 1\r\n");
    EXPECT_EQ(answer.Take(), "HTTP/1.1 200 OK\r\n\r\npage\n");
}

TEST(AnswerText, LimitCountsHeadAndBody) {
    AnswerText answer(20);
    // 17 bytes of head and 3 of body make exactly 20, which still fits; the next byte is refused.
    EXPECT_TRUE(answer.AddHeaderLine("HTTP/1.1 200 OK\r\n"));  // 17 bytes
    EXPECT_TRUE(answer.AddBody("ab\n"));
    EXPECT_FALSE(answer.AddBody("c"));
}

TEST(HeaderValue, FindsTheFirstHeaderOfTheHeadInAnyCase) {
    const std::string answer =
        "HTTP/2 200\r\nX-A: 1\r\nSET-COOKIE:\t s=1\r\nSet-Cookie: s=2\r\n\r\nSet-Cookie: body\n";
    // The tab and space before the value are skipped, but the carriage return stays. The search
    // ends at the blank line.
    EXPECT_EQ(HeaderValue(answer, "set-cookie"), "s=1\r");
    EXPECT_EQ(HeaderValue(answer, "X-B"), std::nullopt);
    EXPECT_EQ(HeaderValue("HTTP/1.1 200 OK\r\n\r\nX-B: 1\r\n", "X-B"), std::nullopt);
}
}  // namespace
