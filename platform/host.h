#pragma once
// What the game needs from the machine it runs on. The SDL backend implements it for the real
// game; HeadlessHost serves the tests.
#include "platform/control.h"
#include "platform/timer.h"

#include <string>

namespace kv {

class Host : public Clock {
public:
    // A modal message box with an OK button, captioned "Kelvarn". Returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // The mouse cursor to show now.
    virtual void setCursor(CursorKind) {}
};

} // namespace kv
