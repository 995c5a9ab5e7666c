// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control tree: panels, images, labels, gauges and push buttons as plain objects.
// Game code reads and writes their fields directly; the renderer only reads them.
#include "platform/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

enum class CursorKind { Default, Hand, Cross };
enum class ControlKind { Panel, Image, Label, Gauge, Button };

class Control {
  public:
    explicit Control(std::string name = {}) : Name(std::move(name)) {}
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    virtual ~Control() = default;

    virtual ControlKind kind() const = 0;

    std::string Name;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    CursorKind Cursor = CursorKind::Default;
    std::function<void()> OnClick;
    // Mouse position relative to the control's own top-left corner.
    std::function<void(int x, int y)> OnMouseMove;

    Control *Parent = nullptr;
    const std::vector<Control *> &children() const { return children_; }
    // Children are stacked in the order they are added: later ones lie above.
    void add(Control &child);
    // Takes a child out again, for controls that live shorter than their parent.
    void remove(Control &child);
    // Puts one of the children on top of all the others.
    void bringToFront(Control &child);

    void setBounds(int l, int t, int w, int h) {
        Left = l;
        Top = t;
        Width = w;
        Height = h;
    }
    bool contains(int x, int y) const {
        return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
    }

    // A digest of the fields that decide how the control itself looks (not its children): the
    // renderer compares it with the one of the last frame to find what to draw again. A new
    // kind of control mixes in every field it draws.
    virtual void digest(uint64_t &h) const;

  protected:
    std::vector<Control *> children_;
};

class Panel : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Panel; }
    uint32_t Color = rgba(0, 0, 0);
    void digest(uint64_t &h) const override;
};

class Image : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Image; }
    PictureRef Picture;       // may be empty: nothing is drawn
    bool Transparent = false; // the colour of the lower-left pixel is not painted
    bool Stretch = false;
    void digest(uint64_t &h) const override;
};

class Label : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Label; }
    std::string Caption;
    int FontPx = 11;
    bool Bold = false;
    uint32_t Color = rgba(0, 0, 0);
    uint32_t BackColor = rgba(192, 192, 192);
    bool Centered = false;
    bool TransparentBack = false;
    bool AutoSize = false; // the renderer draws the text at its natural size
    void digest(uint64_t &h) const override;
};

class Gauge : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Gauge; }
    int MaxValue = 100;
    uint32_t ForeColor = rgba(0, 128, 0);
    uint32_t BackColor = rgba(255, 0, 0);
    int Progress() const { return progress_; }
    // Progress is clipped to 0 .. MaxValue.
    void setProgress(int v) { progress_ = v < 0 ? 0 : (v > MaxValue ? MaxValue : v); }
    void digest(uint64_t &h) const override;

  private:
    int progress_ = 0;
};

// A plain push button; the game has some that are never shown.
class Button : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Button; }
    std::string Caption;
    void digest(uint64_t &h) const override;
};

// The control under (x, y), in the coordinates of `root`'s parent: the topmost visible and
// enabled child that contains the point, descending into panels. Returns the deepest control
// hit (a panel hit on its own background counts), or nullptr. `lx`, `ly` get the point in the
// hit control's own coordinates.
Control *hitTest(Control &root, int x, int y, int &lx, int &ly);

// Absolute position of a control (sum of the Left/Top of it and its parents).
void absolutePosition(const Control &c, int &x, int &y);

} // namespace kv
