// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic writer of the saved game: all or nothing, whichever step fails.
#include "shell/save_file.h"
#include "tests/test_support.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <system_error>

using namespace kv;

namespace {

// Checks the atomic writer on real files in a temporary folder, with its system calls routed
// through FileSteps objects that can fail, shorten or record them. FaultySteps drives the tests of
// single failing steps and of partial writes, while RecordingSteps serves those about links, where
// the place of the temporary file matters. After a save the target must hold either the whole new
// text or exactly what was there before, with no temporary file of the writer's left over. The
// tests that use a whole game reach the same writer through the form's save buttons and also check
// what the player, stderr and the host are told.
enum class Step { None, Open, Write, Fsync, Close, Rename };

// The real calls, with one step made to fail, a disk of limited space, short writes and
// interrupted calls on demand. Counts the descriptors left open.
struct FaultySteps : FileSteps {
    Step failAt = Step::None;
    // The errno reported by the step in failAt; a full disk and an interrupted call set their own.
    int err = EIO;
    size_t diskSpace = std::numeric_limits<size_t>::max(); // bytes taken before ENOSPC
    bool fullDiskReturnsZero = false;                      // a device that just stops taking
    size_t maxChunk = std::numeric_limits<size_t>::max();  // bytes a single write takes
    bool interrupt = false;                                // every other call: EINTR
    // Goes up for every successful open, folders included, and down for every close, so 0 at the
    // end means that nothing leaked and nothing was closed twice.
    int openFds = 0;
    // The total over all writes through this object, not per file, since diskSpace is a limit on
    // the total.
    size_t written = 0;
    int calls = 0;

    // With interrupt on, calls 1, 3, 5 and so on fail and the even ones pass, so one retry is
    // enough. The count is shared by open, write and fsync; close and rename do not come here.
    bool interrupted() {
        if (!interrupt || ++calls % 2 == 0)
            return false;
        errno = EINTR;
        return true;
    }
    // Sets errno as the real call would, because that is where the writer's error gets its reason.
    bool fails(Step s) {
        if (failAt != s)
            return false;
        errno = err;
        return true;
    }

    int open(const char *path, int flags, mode_t mode) override {
        if (interrupted())
            return -1;
        // Opening a folder is let through, so Step::Open hits only the opening of a file.
        if (!(flags & O_DIRECTORY) && fails(Step::Open))
            return -1;
        const int fd = FileSteps::open(path, flags, mode);
        if (fd >= 0)
            ++openFds;
        return fd;
    }
    ssize_t write(int fd, const void *data, size_t n) override {
        if (interrupted() || fails(Step::Write))
            return -1;
        if (written >= diskSpace) {
            if (fullDiskReturnsZero)
                return 0;
            errno = ENOSPC;
            return -1;
        }
        // The check above guarantees that written is below diskSpace, so the subtraction cannot
        // wrap and at least one byte of room is left. With 5000 bytes of space and chunks of 4096,
        // large writes take 4096, then 904, and the next one finds the disk full.
        n = std::min({n, maxChunk, diskSpace - written});
        const ssize_t r = FileSteps::write(fd, data, n);
        // A result of -1 must not be added: as a size_t it would wrap the total.
        if (r > 0)
            written += static_cast<size_t>(r);
        return r;
    }
    int fsync(int fd) override {
        if (interrupted() || fails(Step::Fsync))
            return -1;
        return FileSteps::fsync(fd);
    }
    int close(int fd) override {
        // Counted before the outcome is known, so a second close after a reported failure would
        // take the count below 0 and fail the test.
        --openFds;
        const int r = FileSteps::close(fd);
        // Comes after the real close so that the errno set here is the one the writer sees.
        if (fails(Step::Close))
            return -1; // the descriptor is released all the same, as on Linux
        return r;
    }
    // A failing rename touches nothing, which leaves a complete temporary file for the writer to
    // remove.
    int rename(const char *from, const char *to) override {
        if (fails(Step::Rename))
            return -1;
        return FileSteps::rename(from, to);
    }
};

// Numbered rows make a lost, repeated or swapped piece show up in the comparison. The text is far
// longer than the 4096-byte chunks and the 5000-byte disk used below, so those saves break off
// part of the way through.
std::string bigText() {
    std::string s;
    for (int i = 0; i < 2000; ++i)
        s += "row " + std::to_string(i) + " XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\r\n";
    return s;
}

} // namespace

TEST(SaveFile, ReplacesTheFileExactlyAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    // Much longer than the 9 bytes that replace it, so leftovers of the old text would be noticed.
    dir.write("b0.qwe", std::string(100000, 'o'));
    // A stale temporary file, longer than the new text, from a save that was killed.
    dir.write("b0.qwe.tmp", std::string(200000, 's'));
    FaultySteps steps;
    AtomicFileWriter writer(steps);
    const std::string text = "3\r\nXXXX\r\n";
    writer.write((dir.path() / "b0.qwe").string(), text); // a name with a folder
    EXPECT_EQ(dir.read("b0.qwe"), text);
    EXPECT_FALSE(dir.exists("b0.qwe.tmp"));
    EXPECT_EQ(steps.openFds, 0);

    // Saving no bytes at all must still replace the 9 bytes from before with an existing, empty
    // file.
    writer.write("b0.qwe", ""); // a name without a folder: the current one
    EXPECT_TRUE(dir.exists("b0.qwe"));
    EXPECT_EQ(dir.read("b0.qwe"), "");
}

TEST(SaveFile, ShortWritesAndInterruptedCallsStillWriteEverything) {
    test::TempDir dir;
    FaultySteps steps;
    // Together these ask for two loops in the writer: one that goes on after 7 bytes with the
    // rest, and one that repeats a call ended by EINTR without skipping or doubling bytes.
    steps.maxChunk = 7;
    steps.interrupt = true;
    AtomicFileWriter writer(steps);
    const std::string text = bigText();
    writer.write("b0.qwe", text);
    EXPECT_EQ(dir.read("b0.qwe"), text);
    EXPECT_FALSE(dir.exists("b0.qwe.tmp"));
    EXPECT_EQ(steps.openFds, 0);
}

TEST(SaveFile, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char *what;
        Step step;
        // Has no effect in the rows with Step::None, where the failure comes from diskSpace
        // instead.
        int err;
        size_t diskSpace;
        // A write that returns 0 sets no errno, yet the writer must still end with a system_error
        // rather than try forever.
        bool returnsZero;
    } cases[] = {
        {"open", Step::Open, EACCES, SIZE_MAX, false},
        {"write", Step::Write, EIO, SIZE_MAX, false},
        {"disk full half-way", Step::None, 0, 5000, false},
        {"disk full at once", Step::None, 0, 0, false},
        {"device stops taking bytes", Step::None, 0, 5000, true},
        {"fsync", Step::Fsync, EIO, SIZE_MAX, false},
        {"close", Step::Close, EIO, SIZE_MAX, false},
        {"rename", Step::Rename, EXDEV, SIZE_MAX, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without an earlier save, a failed one must not leave a new file behind either.
        for (bool hadOld : {true, false}) {
            test::TempDir dir;
            if (hadOld)
                dir.write("b0.qwe", "the game saved before\r\n");
            FaultySteps steps;
            steps.failAt = c.step;
            steps.err = c.err;
            steps.diskSpace = c.diskSpace;
            steps.fullDiskReturnsZero = c.returnsZero;
            steps.maxChunk = 4096;
            AtomicFileWriter writer(steps);
            EXPECT_THROW(writer.write("b0.qwe", bigText()), std::system_error);
            EXPECT_EQ(dir.exists("b0.qwe"), hadOld);
            if (hadOld) {
                EXPECT_EQ(dir.read("b0.qwe"), "the game saved before\r\n");
            }
            EXPECT_FALSE(dir.exists("b0.qwe.tmp"));
            EXPECT_EQ(steps.openFds, 0);
        }
    }
}

TEST(SaveFile, ADirectoryAtTheTemporaryNameFailsAndIsLeftAlone) {
    test::TempDir dir;
    dir.write("b0.qwe", "old");
    // Unlike a stale temporary file, a folder can be neither opened for writing nor unlinked, so
    // the save has to give up.
    std::filesystem::create_directory(dir.path() / "b0.qwe.tmp");
    AtomicFileWriter writer;
    EXPECT_THROW(writer.write("b0.qwe", "new"), std::system_error);
    EXPECT_EQ(dir.read("b0.qwe"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "b0.qwe.tmp"));
}

TEST(SaveFile, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    test::TempDir dir;
    dir.write("elsewhere", "not the game's");
    // Opening this name for writing in the ordinary way would follow the link and overwrite the
    // file elsewhere.
    std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "b0.qwe.tmp");
    AtomicFileWriter writer;
    writer.write("b0.qwe", "new");
    EXPECT_EQ(dir.read("b0.qwe"), "new");
    EXPECT_EQ(dir.read("elsewhere"), "not the game's");
    // Had the link itself been renamed into place, the saved game would now be a link to the other
    // file.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "b0.qwe"));
}

// Through the game: a failed save shows the game's own box and writes the system's reason to
// stderr, naming the saved game.
TEST(SaveFile, AFailedSaveSaysWhyOnStderr) {
    // The first row relies on the saved level being longer than 100 bytes; the others fail at one
    // named step.
    struct Case {
        Step step;
        int err;
        size_t diskSpace;
        const char *why;
    };
    const Case cases[] = {
        {Step::None, 0, 100, "No space left on device"},
        {Step::Open, EACCES, SIZE_MAX, "Permission denied"},
        {Step::Fsync, EIO, SIZE_MAX, "Input/output error"},
        {Step::Rename, EROFS, SIZE_MAX, "Read-only file system"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        test::Game g;
        TMainForm &f = g.form;
        g.dir.write("b1.qwe", test::levelText("1", {}));
        FaultySteps steps;
        steps.failAt = c.step;
        steps.err = c.err;
        steps.diskSpace = c.diskSpace;
        // The form keeps a plain pointer to this local object, so it must be set before the save
        // is confirmed.
        f.SaveFileSteps = &steps;
        g.clickOn(f.buttnew);
        ASSERT_TRUE(f.Model.gameOn);
        ASSERT_FALSE(f.imagegrey.Visible);
        g.clickOn(f.buttsave);
        g.clickOn(f.buttyes);
        EXPECT_EQ(g.host.messages, std::vector<std::string>{"Error occured, try again"});
        // Compares the whole list, so a second line or a repeated report would fail too.
        EXPECT_EQ(g.host.causes,
                  std::vector<std::string>{std::string("kelvarn: b0.qwe: ") + c.why});
        EXPECT_FALSE(g.dir.exists("b0.qwe"));
        EXPECT_EQ(g.host.writes, 0); // nothing for the host to store
        // The steps object is destroyed before the game, which was declared earlier, so the form
        // must not keep pointing at it.
        f.SaveFileSteps = nullptr;
    }
}

namespace {

// Follows links: for a link this is the mode of the file it leads to.
std::filesystem::perms modeOf(const std::filesystem::path &p) {
    return std::filesystem::status(p).permissions() & std::filesystem::perms::mask;
}

// The paths the writer opens, and an open of a new file that fails as in a folder that cannot
// be written.
struct RecordingSteps : FileSteps {
    // Every path in the order of the calls, including those that are then refused.
    std::vector<std::string> opened;
    bool refuseNewFiles = false;
    int open(const char *path, int flags, mode_t mode) override {
        opened.push_back(path);
        // Only opens that may create a file are refused; reading and opening folders still work.
        // Unlike real folder permissions, this also holds when the tests run as root.
        if (refuseNewFiles && (flags & O_CREAT)) {
            errno = EACCES;
            return -1;
        }
        return FileSteps::open(path, flags, mode);
    }
};

} // namespace

TEST(SaveFile, ThroughALinkTheFileItLeadsToIsReplacedAndKeepsItsPermissions) {
    using std::filesystem::perms;
    struct Case {
        const char *what;
        const char *target; // where the saved game really lies, within the folder
        std::vector<std::pair<const char *, const char *>> links; // name, what it points to
    };
    const Case cases[] = {
        {"a link beside its file", "saves/game.qwe", {{"b0.qwe", "saves/game.qwe"}}},
        {"a link to a link",
         "saves/game.qwe",
         {{"b0.qwe", "middle"}, {"middle", "saves/game.qwe"}}},
        {"a link with an absolute path", "saves/game.qwe", {{"b0.qwe", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        std::filesystem::create_directory(dir.path() / "saves");
        dir.write(c.target, "the game saved before");
        // This is mode 0640. A new file under the common umask of 022 would come out as 0644, so a
        // mode that was not carried over is noticed.
        std::filesystem::permissions(dir.path() / c.target,
                                     perms::owner_read | perms::owner_write | perms::group_read);
        // The absolute path is known only once the temporary folder exists, so that link's target
        // is put together here and not in the table.
        for (auto [name, to] : c.links)
            std::filesystem::create_symlink(*to ? std::filesystem::path(to) : dir.path() / c.target,
                                            dir.path() / name);
        RecordingSteps steps;
        AtomicFileWriter writer(steps);
        writer.write("b0.qwe", "new");
        // Renaming over the link's own name would turn it into a plain file and leave the real
        // saved game old.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "b0.qwe"));
        EXPECT_EQ(dir.read(c.target), "new");
        EXPECT_EQ(modeOf(dir.path() / c.target),
                  perms::owner_read | perms::owner_write | perms::group_read);
        // Stops the test here if nothing was opened, since the next check reads the first element.
        ASSERT_FALSE(steps.opened.empty());
        // A rename works only within one file system, and a link may lead to another, so the
        // temporary file has to lie in the target's folder. The expected path is made canonical
        // because the temporary folder's own path may contain links.
        EXPECT_EQ(std::filesystem::path(steps.opened[0]).parent_path(),
                  std::filesystem::canonical(dir.path() / "saves"))
            << "the temporary file lies beside the file replaced";
        EXPECT_FALSE(dir.exists("saves/game.qwe.tmp"));
        EXPECT_FALSE(dir.exists("b0.qwe.tmp"));
    }
}

TEST(SaveFile, APlainSavedGameKeepsItsPermissions) {
    using std::filesystem::perms;
    test::TempDir dir;
    dir.write("b0.qwe", "old");
    // The rename puts a new file in place of the old one, so mode 0600 survives only if the writer
    // carries it over.
    std::filesystem::permissions(dir.path() / "b0.qwe", perms::owner_read | perms::owner_write);
    AtomicFileWriter writer;
    writer.write("b0.qwe", "new");
    EXPECT_EQ(dir.read("b0.qwe"), "new");
    EXPECT_EQ(modeOf(dir.path() / "b0.qwe"), perms::owner_read | perms::owner_write);
}

TEST(SaveFile, ALinkThatLeadsNowhereOrIntoAFolderThatTakesNoFileFailsAndChangesNothing) {
    struct Case {
        const char *what;
        bool dangling;
    } cases[] = {{"a dangling link", true}, {"a link into a folder that takes no new file", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        std::filesystem::create_directory(dir.path() / "saves");
        if (!c.dangling)
            dir.write("saves/game.qwe", "the game saved before");
        // A relative target is looked up from the folder that holds the link, not from the current
        // folder.
        std::filesystem::create_symlink("saves/game.qwe", dir.path() / "b0.qwe");
        RecordingSteps steps;
        steps.refuseNewFiles = true;
        AtomicFileWriter writer(steps);
        EXPECT_THROW(writer.write("b0.qwe", "new"), std::system_error);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "b0.qwe"));
        // Reads the stored target without following it, which works for the dangling link as well.
        EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "b0.qwe"), "saves/game.qwe");
        EXPECT_EQ(dir.exists("saves/game.qwe"), !c.dangling);
        if (!c.dangling) {
            EXPECT_EQ(dir.read("saves/game.qwe"), "the game saved before");
        }
        // Counts all entries, so a leftover under any name is found: none for the dangling link,
        // only the old saved game otherwise.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "saves"),
                                std::filesystem::directory_iterator()),
                  c.dangling ? 0 : 1);
    }
}

TEST(SaveFile, TheGameSavesThroughALinkAndADanglingOneGivesTheSaveError) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        test::Game g;
        g.dir.write("b1.qwe", test::levelText("1", {}));
        std::filesystem::create_directory(g.dir.path() / "saves");
        if (!dangling)
            g.dir.write("saves/kept.qwe", "the game saved before");
        std::filesystem::create_symlink("saves/kept.qwe", g.dir.path() / "b0.qwe");
        g.form.StartLevel(1);
        g.clickOn(g.form.buttsave);
        g.clickOn(g.form.buttyes);
        // The host stores what was written (the browser keeps it in its storage) only when
        // the save went through.
        if (dangling) {
            EXPECT_EQ(g.host.messages, std::vector<std::string>{"Error occured, try again"});
            EXPECT_FALSE(g.dir.exists("saves/kept.qwe"));
            EXPECT_EQ(g.host.writes, 0);
        } else {
            EXPECT_TRUE(g.host.messages.empty());
            // Saved right after its start, the level is written out exactly as its own file held
            // it.
            EXPECT_EQ(g.dir.read("saves/kept.qwe"), test::levelText("1", {}));
            EXPECT_EQ(g.host.writes, 1);
        }
        // Holds after both outcomes: neither a good save nor a failed one may replace the link.
        EXPECT_TRUE(std::filesystem::is_symlink(g.dir.path() / "b0.qwe"));
    }
}
