// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file all or nothing. The new text goes to a temporary file beside the old one,
// is forced to the disk, and only then renamed over it: a save that fails half-way (a full
// disk, a write error, the program killed) leaves the game saved before exactly as it was.
#include <string>
#include <sys/types.h>

namespace kv {

// The system calls the writer makes, one per step, with their POSIX meaning: -1 and errno on
// failure. The writer only ever goes through this interface, so that a test can make any one
// step fail and see the writer's own clean-up run.
class FileSteps {
  public:
    virtual ~FileSteps() = default;
    virtual int open(const char *path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *data, size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char *from, const char *to);
    virtual int unlink(const char *path);
    virtual int fchmod(int fd, mode_t mode);
};

// The file a save to `name` replaces: `name` itself, or, when `name` is a symbolic link, the
// file at the end of it, so that the link stays a link and the file it leads to gets the new
// text. Throws std::system_error when the link leads nowhere (a dangling link, a loop).
std::string SaveTarget(const std::string &name);

// The real calls, shared by every writer that is given no steps of its own.
FileSteps &PosixFileSteps();

// The save replaces a regular file or makes a new one, and nothing else: a FIFO, a device, a
// socket or a folder of that name was put there by someone for a purpose of their own. Called
// with the link's target when b0.qwe is a link. Throws FileError naming the file and its type.
void RequireRegularOrMissing(const std::string &name);

class AtomicFileWriter final {
  public:
    explicit AtomicFileWriter(FileSteps &steps = PosixFileSteps()) : steps_(steps) {}

    // Throws std::system_error naming the step that failed; the file `name` is then untouched
    // and no temporary file is left behind. A link at `name` is followed (SaveTarget), and the
    // file replaced keeps its permissions, unless they would not let its owner read it: then
    // the new file gets the usual ones of a new file.
    void write(const std::string &name, const std::string &data);

    // Where the new text is written first: beside `name`, so that the rename stays within one
    // file system.
    static std::string TemporaryName(const std::string &name) { return name + ".tmp"; }

  private:
    void writeAll(int fd, const std::string &data, const std::string &tmp);
    void syncFolderOf(const std::string &name);

    FileSteps &steps_;
};

} // namespace kv
