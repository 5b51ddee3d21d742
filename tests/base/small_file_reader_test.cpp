// The working folder's small files are read whole or refused at once: a link,
// a FIFO, a device, a folder or a file past the limit never holds the reader.
#include "base/small_file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace {
/// A fresh folder under /tmp, removed afterwards.
class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/quorvel-reader-XXXXXX";
        path_ = ::mkdtemp(pattern) ? pattern : "";
    }
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Small enough for the table to test both sides of the edge: 16 bytes are read, 17 are refused.
constexpr size_t Limit = 16;

// One row of the table: make prepares the path in a fresh folder, and the other members say what
// reading it must give. Since content starts as "kept", that word means the reader left it
// untouched, while "" for the empty file means it was cleared.
struct ReadCase {
    const char* name;
    std::function<void(const std::string& path)> make;  ///< puts something at path
    SmallFileReading reading;
    const char* problemHas;  ///< "" when there is no problem
    const char* content;     ///< what content holds afterwards
};

// GoogleTest finds this by argument type and prints the row's name in a failure, in place of the
// raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// anything reads it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const ReadCase ReadCases[] = {
    {"PlainFile", [](const std::string& p) { Write(p, "Notify=false\n"); }, SmallFileReading::Read,
     "", "Notify=false\n"},
    {"EmptyFile", [](const std::string& p) { Write(p, ""); }, SmallFileReading::Read, "", ""},
    {"ExactlyTheLimit", [](const std::string& p) { Write(p, std::string(Limit, 'x')); },
     SmallFileReading::Read, "", "xxxxxxxxxxxxxxxx"},
    {"OneBytePastTheLimit", [](const std::string& p) { Write(p, std::string(Limit + 1, 'x')); },
     SmallFileReading::Refused, "is larger than 16 bytes", "kept"},
    {"Missing", [](const std::string&) {}, SmallFileReading::Missing, "", "kept"},
    {"LinkToAFile",
     [](const std::string& p) {
         // The target holds 13 bytes, within the limit of 16, so the link itself is the only
         // ground for refusing.
         Write(p + ".target", "Notify=false\n");
         ::symlink((p + ".target").c_str(), p.c_str());
     },
     SmallFileReading::Refused, "is a symbolic link", "kept"},
    {"LinkToDevZero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
     SmallFileReading::Refused, "is a symbolic link", "kept"},
    {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, SmallFileReading::Refused,
     "is not a plain file", "kept"},
    {"Folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, SmallFileReading::Refused,
     "is not a plain file", "kept"},
};

class SmallFileReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(SmallFileReaderTable, ReadsAPlainFileWithinTheLimitAndRefusesTheRest) {
    const ReadCase& c = GetParam();
    Folder folder;
    const std::string path = folder.File("quorvel-bot.settings");
    c.make(path);
    std::string content = "kept";
    std::string problem;
    EXPECT_EQ(ReadSmallFile(path, Limit, content, problem), c.reading);
    EXPECT_EQ(content, c.content);
    // The first character is tested because comparing the pointer with "" would compare addresses,
    // not text.
    if (*c.problemHas == '\0') {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(c.problemHas), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SmallFileReaderTable, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(SmallFileReader, AFileThatCannotBeReadSaysWhy) {
    // Regular by its kind, but its first byte cannot be read, even by root.
    const std::string unreadable = "/proc/self/mem";
    std::string content = "kept";
    std::string problem;
    // Offsets in this file are addresses of the process, and address 0 is not mapped. The read
    // itself therefore fails, and the content must survive that as it survives a refusal by kind.
    EXPECT_EQ(ReadSmallFile(unreadable, Limit, content, problem), SmallFileReading::Refused);
    EXPECT_EQ(content, "kept");
    EXPECT_NE(problem.find("Cannot read \"/proc/self/mem\": "), std::string::npos) << problem;
}

TEST(SmallFileReader, ADeviceIsNotReadAtAll) {
    std::string content = "kept";
    std::string problem;
    EXPECT_EQ(ReadSmallFile("/dev/zero", Limit, content, problem), SmallFileReading::Refused);
    // /dev/zero never ends, so reading it would run past the limit. The exact message shows that
    // it was refused for its kind and not for its size.
    EXPECT_EQ(problem, "\"/dev/zero\" is not a plain file.");
}

}  // namespace
