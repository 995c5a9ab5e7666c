// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// Opens a file by name, refuses it unless it is a regular one, and reads it up to a limit. The
// constructor opens, checks and records the identity; readAll then loops over readUpTo, which
// hides short and interrupted reads. Failures leave through fail, which throws a FileError, so no
// caller gets a half-read result.
const char *Kind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Whole blocks at a time: a file of a few megabytes takes a few dozen reads.
constexpr size_t kBlock = 64 * 1024;

} // namespace

std::string NotRegularReason(mode_t mode) {
    const std::string kind = Kind(mode);
    // The fallback text is returned alone, since joining it would say "not a regular file" twice.
    return kind == "not a regular file" ? kind : "not a regular file but " + kind;
}

std::string DescribeSize(size_t bytes) {
    // The largest unit that divides evenly is used: 1572864 gives "1536 KiB", 1536 gives "1536
    // bytes", and 0 gives "0 MiB".
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

RegularFile::RegularFile(const std::string &name, const std::string &shown)
    : name_(name), shown_(shown) {
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    do
        fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    struct stat st {};
    if (fd_ < 0) {
        // A socket cannot be opened at all; saying what it is tells more than "No such device".
        const int err = errno;
        // There is no descriptor to ask, so the name is looked up again. err was saved first
        // because stat may overwrite errno.
        if (err == ENXIO && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            fail(NotRegularReason(st.st_mode));
        fail(std::strerror(err));
    }
    if (::fstat(fd_, &st) != 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // after errno is saved from being changed by close.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        fail(std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fail(NotRegularReason(st.st_mode));
    }
    identity_.device = st.st_dev;
    identity_.inode = st.st_ino;
    identity_.size = st.st_size;
    identity_.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    identity_.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RegularFile::fail(const std::string &reason) const {
    throw FileError(shown_, name_, reason);
}

std::vector<uint8_t> RegularFile::readAll(size_t limit) {
    const std::string tooLarge = "larger than " + DescribeSize(limit);
    if (identity_.size < 0 || uint64_t(identity_.size) > limit)
        fail(tooLarge);
    // The size fstat gave is only a hint: the file may change while it is read. Reading one
    // byte more than it says finds the end (or the growth) at once.
    std::vector<uint8_t> bytes(static_cast<size_t>(identity_.size) + 1);
    size_t have = 0;
    for (;;) {
        // For a 100-byte file the buffer holds 101: the first read gets 100, the next asks for 1
        // and gets 0, which ends the loop. A full buffer means the file grew; have is at most
        // limit here, so there is room for at least one more byte.
        if (have == bytes.size())
            bytes.resize(std::min(limit + 1, have + kBlock));
        const size_t n = readUpTo(bytes.data() + have, std::min(kBlock, bytes.size() - have));
        have += n;
        if (have > limit)
            fail(tooLarge);
        if (n == 0) {
            bytes.resize(have);
            return bytes;
        }
    }
}

size_t RegularFile::readUpTo(void *to, size_t n) {
    auto *at = static_cast<uint8_t *>(to);
    size_t have = 0;
    while (have < n) {
        const ssize_t got = ::read(fd_, at + have, n - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(std::strerror(errno));
        if (got == 0)
            break;
        have += static_cast<size_t>(got);
    }
    // Short of n only at the end of the file, so 0 means the end as long as n is not 0.
    return have;
}

std::string ReadRegularFile(const std::string &name, size_t limit, const std::string &shown) {
    RegularFile file(name, shown);
    const std::vector<uint8_t> bytes = file.readAll(limit);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace kv
