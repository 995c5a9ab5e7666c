/*
 * Splits text into lines and joins them again. Any mix of break styles goes in but only CRLF comes
 * out, so a round trip can change the bytes. The flag keeps what the lines alone cannot show:
 * whether the last one was ended by a break.
 */
#include "platform/text_lines.h"

#include "platform/file_read.h"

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
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            lines_.push_back(text.substr(i)); // the last line, without a break
            return;
        }
        lines_.push_back(text.substr(i, end - i));
        // In "a\r\nb" the break is at 1 and the next line starts at 3.
        i = end + (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n' ? 2 : 1);
    }
    // Zero length separates "" from "\n", which gives one empty line.
    endsWithBreak_ = n > 0;
}

std::string TextLines::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || endsWithBreak_) out += "\r\n";
    }
    return out;
}

void TextLines::loadFromFile(const std::string& path, size_t maxBytes) {
    setText(ReadRegularFile(path, maxBytes, "Cannot open file " + path));
}

} // namespace kv
