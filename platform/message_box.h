// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's modal message box, drawn in its own window: a framed plate with the caption
// "Kelvarn", up to three lines of text and one OK button, made of the controls every other
// part of the window is made of. The application opens, queues and closes it (application.h).
#include "platform/control.h"

#include <array>
#include <string>
#include <vector>

namespace kv {

class MessageBox {
  public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 170;
    static constexpr int kLineCount = 3;
    // Characters per line when the text is broken into lines; the renderer takes a smaller
    // size of the font for a line that still does not fit.
    static constexpr size_t kLineLength = 46;

    MessageBox();
    MessageBox(const MessageBox &) = delete;
    MessageBox &operator=(const MessageBox &) = delete;

    // Everything below is a child of Box; Box itself paints nothing.
    Panel Box{"MessageBox"};
    Image Frame{"MessageFrame"};
    Label Caption{"MessageCaption"};
    std::array<Label, kLineCount> Lines;
    Image OK{"MessageOK"};

    // The whole text, as it was given.
    const std::string &text() const { return text_; }
    void setText(const std::string &text);
    // Centres the box in an area of w x h (the window).
    void centreIn(int w, int h);

  private:
    std::string text_;
};

// `text` broken into at most `maxLines` lines of at most `width` characters, at spaces where it
// can be (a longer word is cut). Text that does not fit ends its last line with "...".
std::vector<std::string> WrapText(const std::string &text, size_t width, size_t maxLines);

} // namespace kv
