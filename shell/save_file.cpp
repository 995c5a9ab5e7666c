// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/save_file.h"

#include "platform/file_read.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kv {

int FileSteps::open(const char *path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileSteps::write(int fd, const void *data, size_t n) {
    return ::write(fd, data, n);
}
int FileSteps::fsync(int fd) {
    return ::fsync(fd);
}
int FileSteps::close(int fd) {
    return ::close(fd);
}
int FileSteps::rename(const char *from, const char *to) {
    return ::rename(from, to);
}
int FileSteps::unlink(const char *path) {
    return ::unlink(path);
}
int FileSteps::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

FileSteps &PosixFileSteps() {
    static FileSteps steps;
    return steps;
}

namespace {

[[noreturn]] void Fail(int err, const std::string &what) {
    throw std::system_error(err, std::generic_category(), what);
}

} // namespace

void RequireRegularOrMissing(const std::string &name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return; // nothing there yet: the save makes the file
        Fail(errno, "Cannot replace file " + name);
    }
    if (!S_ISREG(st.st_mode))
        throw FileError("Cannot replace file " + name, name, NotRegularReason(st.st_mode));
}

std::string SaveTarget(const std::string &name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return name;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        Fail(errno, "Cannot follow link " + name);
    return resolved.get();
}

void AtomicFileWriter::write(const std::string &linkOrFile, const std::string &data) {
    const std::string name = SaveTarget(linkOrFile);
    RequireRegularOrMissing(name);
    const std::string tmp = TemporaryName(name);
    // The permissions of the file replaced, kept; a new file gets the usual ones.
    struct stat old {};
    const bool replacing = ::stat(name.c_str(), &old) == 0;
    // A temporary file left by a save that was killed is removed first; creating the file anew
    // (O_EXCL) means a link planted at that name can never redirect the save elsewhere. A
    // directory there cannot be unlinked and makes the open fail; it is not ours to remove.
    steps_.unlink(tmp.c_str());
    int fd = -1;
    do {
        fd = steps_.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        Fail(errno, "Cannot create file " + tmp);

    try {
        // Best effort: a file system without permissions still takes the save. A mode that
        // would not let the owner read the file back (000, 200) is not kept: such a save could
        // never be loaded, so it gets the mode of a new file.
        if (replacing && (old.st_mode & S_IRUSR))
            steps_.fchmod(fd, old.st_mode & 07777);
        writeAll(fd, data, tmp);
        int rc = 0;
        do
            rc = steps_.fsync(fd);
        while (rc != 0 && errno == EINTR);
        if (rc != 0)
            Fail(errno, "Cannot flush file " + tmp);
    } catch (...) {
        steps_.close(fd);
        steps_.unlink(tmp.c_str());
        throw;
    }
    // The data is on the disk already; a close interrupted by a signal has still released the
    // descriptor on Linux and lost nothing, so only a real error counts.
    if (steps_.close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        steps_.unlink(tmp.c_str());
        Fail(err, "Cannot close file " + tmp);
    }
    if (steps_.rename(tmp.c_str(), name.c_str()) != 0) {
        const int err = errno;
        steps_.unlink(tmp.c_str());
        Fail(err, "Cannot replace file " + name);
    }
    syncFolderOf(name);
}

void AtomicFileWriter::writeAll(int fd, const std::string &data, const std::string &tmp) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = steps_.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, "Cannot write file " + tmp);
        }
        // Nothing written and no error: the device takes no more, as when the disk is full.
        if (n == 0)
            Fail(ENOSPC, "Cannot write file " + tmp);
        done += static_cast<size_t>(n);
    }
}

// Makes the rename itself durable. The file is already in place, so a folder that cannot be
// synced (some file systems refuse) does not turn a finished save into a failed one.
void AtomicFileWriter::syncFolderOf(const std::string &name) {
    const size_t slash = name.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    const int fd = steps_.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    steps_.fsync(fd);
    steps_.close(fd);
}

} // namespace kv
