// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_file.h"

#include "platform/file_read.h"
#include "shell/progress_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kv {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string &name) {
    std::error_code ec;
    return fs::symlink_status(name, ec).type() != fs::file_type::not_found;
}

} // namespace

std::string SetAsideName(const std::string &name) {
    std::string aside = name + ".damaged";
    for (int n = 2; Exists(aside); ++n)
        aside = name + ".damaged-" + std::to_string(n);
    return aside;
}

Progress LoadProgressFile(const std::string &name, const FileReport &report) {
    if (!Exists(name))
        return {}; // a new player
    std::string why;
    try {
        return ParseProgress(ReadRegularFile(name, kMaxProgressFileBytes, "progress"));
    } catch (const FileError &e) {
        why = e.reason();
    } catch (const std::exception &e) {
        why = e.what();
    }
    // Moved out of the way, so that it is not read again and nothing of it is lost; the
    // fresh progress is written under the old name at the next level's end.
    const std::string aside = SetAsideName(name);
    if (std::rename(name.c_str(), aside.c_str()) == 0)
        report(name, why + "; set aside as " + aside + ", fresh progress used");
    else
        report(name, why + "; could not be set aside (" + std::strerror(errno) +
                         "), fresh progress used and not kept");
    return {};
}

bool SaveProgressFile(const std::string &name, const Progress &p, FileSteps &steps,
                      const FileReport &report) {
    try {
        AtomicFileWriter(steps).write(name, FormatProgress(p));
        return true;
    } catch (const FileError &e) {
        report(name, e.reason());
    } catch (const std::system_error &e) {
        report(name, e.code().message());
    } catch (const std::exception &e) {
        report(name, e.what());
    }
    return false;
}

} // namespace kv
