// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of text lines, as the map text is held: reading a missing line gives "",
// writing a missing line does nothing.
#include <cstddef>
#include <string>
#include <vector>

namespace kv {

class TextLines {
  public:
    int Count() const { return static_cast<int>(lines_.size()); }
    std::string get(int i) const;
    void set(int i, std::string s);
    void clear() {
        lines_.clear();
        endsWithBreak_ = false;
    }
    void add(std::string s) { lines_.push_back(std::move(s)); }
    void assign(std::vector<std::string> lines, bool endsWithBreak) {
        lines_ = std::move(lines);
        endsWithBreak_ = endsWithBreak;
    }
    const std::vector<std::string> &lines() const { return lines_; }

    // Splits at CRLF, lone CR and lone LF. A text that ends with a line break has no empty
    // line after it, and remembers that it ended with one.
    void setText(const std::string &text);
    // The lines joined with CRLF, with a final CRLF only if the loaded text ended with a break.
    std::string text() const;
    bool endsWithBreak() const { return endsWithBreak_; }

    // Reads a regular file of at most maxBytes bytes. Throws FileError (platform/file_read.h)
    // when the file cannot be opened or read, is no regular file, or is larger.
    void loadFromFile(const std::string &path, size_t maxBytes);

  private:
    std::vector<std::string> lines_;
    bool endsWithBreak_ = false;
};

} // namespace kv
