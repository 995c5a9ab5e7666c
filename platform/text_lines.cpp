#include "platform/text_lines.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kv {

std::string TextLines::get(int i) const {
    if (i < 0 || i >= Count()) return {};
    return lines_[static_cast<size_t>(i)];
}

void TextLines::set(int i, std::string s) {
    if (i < 0 || i >= Count()) return;
    lines_[static_cast<size_t>(i)] = std::move(s);
}

void TextLines::setText(const std::string& text) {
    lines_.clear();
    endsWithBreak_ = false;
    std::string cur;
    size_t i = 0;
    const size_t n = text.size();
    bool pending = false; // characters seen since the last break
    while (i < n) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines_.push_back(std::move(cur));
            cur.clear();
            pending = false;
            if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            continue;
        }
        cur.push_back(ch);
        pending = true;
        ++i;
    }
    if (pending) {
        lines_.push_back(std::move(cur));
    } else if (n > 0) {
        endsWithBreak_ = true;
    }
}

std::string TextLines::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || endsWithBreak_) out += "\r\n";
    }
    return out;
}

void TextLines::loadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read file " + path);
    setText(ss.str());
}

} // namespace kv
