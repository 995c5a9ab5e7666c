// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include "platform/assets.h"
#include "platform/host.h"

namespace kv {

namespace {
// Builds the message box as a small tree of controls and breaks its text into lines. The
// constructor makes the fixed parts once, hidden; setText wraps a message and spreads it over the
// line labels, and centreIn moves the whole by moving Box alone, as the others are placed relative
// to it.
constexpr uint32_t kCaptionGold = rgba(228, 180, 40);
constexpr uint32_t kTextWhite = rgba(248, 248, 242);
constexpr int kLineHeight = 20;
constexpr int kTextTop = 44; // the band between the caption and the button
constexpr int kTextHeight = 64;
constexpr int kButtonTop = 118;
} // namespace

MessageBox::MessageBox() {
    Box.setBounds(0, 0, kWidth, kHeight);
    Box.Color = rgba(0, 0, 0, 0); // the frame's rounded corners show what lies below
    Box.Visible = false;

    Frame.setBounds(0, 0, kWidth, kHeight);
    Frame.Picture = AssetPicture("msgbox", kWidth, kHeight);
    Frame.Transparent = true;
    // The frame is added first so that it lies beneath the caption, the lines and the button.
    Box.add(Frame);

    Caption.setBounds(0, 11, kWidth, 22);
    Caption.Caption = kAppTitle;
    Caption.FontPx = 17;
    Caption.Bold = true;
    Caption.Color = kCaptionGold;
    Caption.Centered = true;
    Caption.TransparentBack = true;
    Box.add(Caption);

    for (size_t i = 0; i < Lines.size(); ++i) {
        Label &l = Lines[i];
        l.Name = "MessageLine" + std::to_string(i + 1);
        // All lines start at the same Top; setText gives each its own place.
        l.setBounds(20, kTextTop, kWidth - 40, kLineHeight);
        l.FontPx = 15;
        l.Color = kTextWhite;
        l.Centered = true;
        l.TransparentBack = true;
        Box.add(l);
    }

    OK.setBounds((kWidth - 100) / 2, kButtonTop, 100, 40);
    OK.Picture = AssetPicture("buttok", 100, 40);
    OK.Transparent = true;
    OK.Cursor = CursorKind::Hand;
    Box.add(OK);
}

void MessageBox::setText(const std::string &text) {
    text_ = text;
    // One line starts at 44 + (64 - 20) / 2 = 66, and three start at 46, 66 and 86.
    const std::vector<std::string> lines = WrapText(text, kLineLength, Lines.size());
    // The lines stand in the middle of the text band, whether there is one or three.
    const int top = kTextTop + (kTextHeight - kLineHeight * static_cast<int>(lines.size())) / 2;
    for (size_t i = 0; i < Lines.size(); ++i) {
        Label &l = Lines[i];
        // Labels beyond the new text are hidden and emptied, so that a longer earlier message
        // leaves nothing behind.
        l.Visible = i < lines.size();
        l.Caption = l.Visible ? lines[i] : std::string();
        l.Top = top + kLineHeight * static_cast<int>(i);
    }
}

void MessageBox::centreIn(int w, int h) {
    Box.Left = w / 2 - kWidth / 2;
    Box.Top = h / 2 - kHeight / 2;
}

std::vector<std::string> WrapText(const std::string &text, size_t width, size_t maxLines) {
    std::vector<std::string> lines;
    if (width == 0 || maxLines == 0)
        return lines;
    std::string line;
    bool cut = false; // text was left over
    auto endLine = [&] {
        // A line that finds no place means text is left over. Filling exactly maxLines lines does
        // not set cut.
        if (lines.size() == maxLines) {
            cut = true;
            return;
        }
        lines.push_back(line);
        line.clear();
    };
    size_t i = 0;
    while (i < text.size() && !cut) {
        if (text[i] == '\n') {
            endLine();
            ++i;
            continue;
        }
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r' &&
               text[j] != '\n')
            ++j;
        std::string word = text.substr(i, j - i);
        i = j;
        while (!word.empty() && !cut) {
            // One character is kept for the joining space: width 10 with 6 used leaves 3. The
            // comparison comes before the subtraction because size_t would wrap below zero.
            const size_t room =
                line.empty() ? width : (line.size() + 1 < width ? width - line.size() - 1 : 0);
            if (word.size() <= room) {
                if (!line.empty())
                    line += ' ';
                line += word;
                word.clear();
            } else if (line.empty()) { // a word longer than a whole line
                // With width 4, "abcdefghij" gives "abcd" and "efgh", and "ij" stays in line for
                // the next word to join.
                line = word.substr(0, width);
                word.erase(0, width);
                endLine();
            } else {
                // The word is kept and tried again on the empty line.
                endLine();
            }
        }
    }
    // This can set cut as well, so it must come before the dots are added.
    if (!cut && !line.empty())
        endLine();
    if (cut && !lines.empty()) {
        std::string &last = lines.back();
        // At width 46 a last line of 44 is shortened to 43, so that the dots still fit.
        if (last.size() + 3 > width)
            last.resize(width > 3 ? width - 3 : 0);
        last += "...";
    }
    return lines;
}

} // namespace kv
