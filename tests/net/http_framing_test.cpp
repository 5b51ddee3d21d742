#include "net/http_framing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {
struct FramingCase {
    const char* name;
    std::string answer;
    std::string after;  // bytes that follow on the connection
    bool complete;
    bool insideBody;
};

void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n";
const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

const FramingCase kCases[] = {
    {"LengthBodyArrived", kHead + "a\nbcd\n", "", true, false},
    {"LengthBodyThenMoreBytes", kHead + "a\nbcd\n", "EXTRA", true, false},
    {"LengthBodyShort", kHead + "a\nb", "", false, true},
    {"LengthHeadersOnly", kHead, "", false, true},
    {"LengthZero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "X", true, false},
    {"LineFeedOnlyHead", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", "X", true, false},
    {"HeaderNameAnyCase", "HTTP/1.1 200 OK\r\ncontent-LENGTH:  2 \r\n\r\nok", "X", true, false},
    {"ConflictingLengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nokok",
     "", false, false},
    {"LengthNotANumber", "HTTP/1.1 200 OK\r\nContent-Length: 2x\r\n\r\nok", "", false, false},
    {"NoFraming", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nany body", "", false, false},
    {"NotHttp", "<html>\r\nContent-Length: 0\r\n\r\n", "", false, false},
    {"NoContentStatus", "HTTP/1.1 204 No Content\r\n\r\n", "X", true, false},
    {"HeadUnfinished", "HTTP/1.1 200 OK\r\nContent-Len", "", false, false},
    {"ChunkedComplete", kChunked + "4\r\nab\nc\r\n0\r\n\r\n", "X", true, false},
    {"ChunkedWithExtensionAndTrailer",
     kChunked + "3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\nExpires: never\r\n\r\n", "X", true, false},
    {"ChunkedLineFeedsOnly", kChunked + "2\nab\n0\n\n", "X", true, false},
    {"ChunkedBeatsLength",
     "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: gzip, "
     "chunked\r\n\r\n1\r\na\r\n0\r\n\r\n",
     "X", true, false},
    {"ChunkedMissingLastChunk", kChunked + "2\r\nab\r\n", "", false, true},
    {"ChunkedCutInsideChunk", kChunked + "5\r\nab", "", false, true},
    {"ChunkedAwaitingTrailerEnd", kChunked + "2\r\nab\r\n0\r\n", "", false, false},
    {"ChunkSizeNotHex", kChunked + "zz\r\nab\r\n0\r\n\r\n", "", false, false},
    {"OtherTransferCoding",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 1\r\n\r\nab", "", false, false},
};

/// A complete answer leaves the bytes after it; until then every byte counts.
size_t ExpectedTaken(const FramingCase& c) {
    return c.complete ? c.answer.size() : c.answer.size() + c.after.size();
}

class FramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTest, FindsTheEndOfTheAnswerInOneBlock) {
    const FramingCase& c = GetParam();
    std::string received = c.answer + c.after;
    HttpFraming framing;
    EXPECT_EQ(framing.Feed(received.data(), received.size()), ExpectedTaken(c));
    EXPECT_EQ(framing.Complete(), c.complete);
    EXPECT_EQ(framing.InsideFramedBody(), c.insideBody);
}

TEST_P(FramingTest, FindsTheSameEndByteByByte) {
    const FramingCase& c = GetParam();
    HttpFraming framing;
    size_t taken = 0;
    for (char byte : c.answer + c.after) taken += framing.Feed(&byte, 1);
    EXPECT_EQ(taken, ExpectedTaken(c));
    EXPECT_EQ(framing.Complete(), c.complete);
    EXPECT_EQ(framing.InsideFramedBody(), c.insideBody);
}

INSTANTIATE_TEST_SUITE_P(Answers, FramingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FramingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Framing, OverlongHeaderLineMeansReadingToTheClose) {
    HttpFraming framing;
    std::string answer =
        "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a') + "\r\nContent-Length: 0\r\n\r\n";
    EXPECT_EQ(framing.Feed(answer.data(), answer.size()), answer.size());
    EXPECT_FALSE(framing.Complete());
}
}  // namespace
