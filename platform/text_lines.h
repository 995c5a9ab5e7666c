#pragma once
// A list of text lines, as the map text is held: reading a missing line gives "",
// writing a missing line does nothing.
#include <string>
#include <vector>

namespace kv {

class TextLines {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    std::string get(int i) const;
    void set(int i, std::string s);
    void clear() { lines_.clear(); endsWithBreak_ = false; }
    void add(std::string s) { lines_.push_back(std::move(s)); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Splits at CRLF, lone CR and lone LF. A text that ends with a line break has no empty
    // line after it, and remembers that it ended with one.
    void setText(const std::string& text);
    // The lines joined with CRLF, with a final CRLF only if the loaded text ended with a break.
    std::string text() const;
    bool endsWithBreak() const { return endsWithBreak_; }

    // Throws std::runtime_error when the file cannot be opened or read.
    void loadFromFile(const std::string& path);

private:
    std::vector<std::string> lines_;
    bool endsWithBreak_ = false;
};

} // namespace kv
