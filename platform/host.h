#pragma once
// What the game needs from the machine it runs on. The SDL backend implements it for the real
// game; HeadlessHost serves the tests.
#include "platform/control.h"
#include "platform/timer.h"

#include <cstdio>
#include <string>

namespace kv {

class Host : public Clock {
public:
    // A modal message box with an OK button, captioned "Kelvarn". Returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // The mouse cursor to show now.
    virtual void setCursor(CursorKind) {}
    // Why a file could not be used, one line for whoever started the game from a terminal:
    // "kelvarn: b1.qwe: row 7 has 49 characters". The message boxes keep their own texts.
    virtual void reportCause(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
};

} // namespace kv
