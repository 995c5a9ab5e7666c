// SPDX-License-Identifier: GPL-3.0-or-later
// The mode a replaced file is left with: its own, unless that would keep its owner from
// reading it back.
#include "shell/save_file.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace kv;

namespace {

mode_t modeOf(const std::filesystem::path &p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(SaveFile, AModeThatKeepsTheOwnerFromReadingIsNotKept) {
    const mode_t mask = ::umask(022);
    const mode_t fresh = 0666 & ~mode_t(022);
    struct Case {
        mode_t before, after;
    } cases[] = {
        {0600, 0600},  {0640, 0640},  {0400, 0400},  {0644, 0644},
        {0000, fresh}, {0200, fresh}, {0077, fresh}, {0244, fresh},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.before));
        test::TempDir dir;
        dir.write("b0.qwe", "old");
        ASSERT_EQ(::chmod((dir.path() / "b0.qwe").c_str(), c.before), 0);
        AtomicFileWriter().write("b0.qwe", "new");
        EXPECT_EQ(modeOf(dir.path() / "b0.qwe"), c.after);
        EXPECT_EQ(dir.read("b0.qwe"), "new");
    }
    ::umask(mask);
}

} // namespace
