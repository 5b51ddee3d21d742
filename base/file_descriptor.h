#pragma once
// An open file descriptor of the working folder's files, and the one write
// loop for them.

#include <string>

/// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

/// Writes all of content to fd, retrying short writes and interruptions; false
/// with errno set when a write fails or writes nothing.
bool WriteAll(int fd, const std::string& content);
