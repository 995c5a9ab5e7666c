// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the game's files (the levels, the saved game, the sound library) so that no file can
// hold the game hostage: a FIFO, a device or a socket in a file's place is refused without
// waiting for it, and nothing is read beyond a limit the caller gives.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kv {

// A file that cannot be used. what() is the text the player is shown; file() and reason() say
// which file and why, for the line on stderr.
class FileError : public std::runtime_error {
  public:
    FileError(const std::string &shown, std::string file, std::string reason)
        : std::runtime_error(shown), file_(std::move(file)), reason_(std::move(reason)) {}
    const std::string &file() const { return file_; }
    const std::string &reason() const { return reason_; }

  private:
    std::string file_;
    std::string reason_;
};

// Which file was read, as the system knows it: a file replaced, rewritten or touched since
// has another identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// An open file that is known to be a regular one. Opening never blocks: the descriptor is
// opened with O_NONBLOCK and checked with fstat before anything is read. Throws FileError with
// `shown` as its text when the file cannot be opened or is not a regular file.
class RegularFile {
  public:
    RegularFile(const std::string &name, const std::string &shown);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    const FileIdentity &identity() const { return identity_; }
    // The whole file, when it holds at most `limit` bytes; more is refused (a file that grows
    // while it is read included) after reading no more than limit + 1 bytes.
    std::vector<uint8_t> readAll(size_t limit);
    // Reads on from where the last read stopped, straight into `to`: n bytes, or fewer only
    // where the file ends (0 at its end). Throws FileError when the system cannot read it.
    size_t readUpTo(void *to, size_t n);

  private:
    [[noreturn]] void fail(const std::string &reason) const;

    std::string name_, shown_;
    int fd_ = -1;
    FileIdentity identity_;
};

// The whole of a regular file of at most `limit` bytes, as text.
std::string ReadRegularFile(const std::string &name, size_t limit, const std::string &shown);

// Why a file of this type is refused: "not a regular file but a FIFO", "... but a folder".
std::string NotRegularReason(mode_t mode);

// "1 MiB", "64 MiB", "512 bytes": a limit as the player reads it.
std::string DescribeSize(size_t bytes);

} // namespace kv
