// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control tree: panels, images, labels, gauges and push buttons as plain objects.
// Game code reads and writes their fields directly; the renderer only reads them. A field that
// shows on screen marks its control changed when it is given a new value, so that a redraw need
// look only at the controls marked since the last one.
#include "platform/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

class Control;

// A field of a control that shows: it reads as its value, and assigning a value unlike the one it
// holds marks its control changed. Assigning the same value marks nothing, so game code may set a
// field on every tick without costing a redraw.
template <class T> class ShownField {
  public:
    explicit ShownField(Control *owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    ShownField(const ShownField &) = delete;
    ShownField &operator=(const ShownField &other) { return *this = other.value_; }
    ShownField &operator=(const T &value);
    ShownField &operator+=(const T &d) { return *this = value_ + d; }
    ShownField &operator-=(const T &d) { return *this = value_ - d; }

    operator const T &() const { return value_; }
    const T &value() const { return value_; }
    // A shared pointer's own pointer, as its get() gives it.
    auto get() const requires requires(const T &v) { v.get(); }
    { return value_.get(); }
    // A pointer reads as one.
    decltype(auto) operator*() const requires requires(const T &v) { *v; }
    { return *value_; }
    explicit operator bool() const requires requires(const T &v) { v.operator->(); }
    { return static_cast<bool>(value_); }
    // A pointer's pointee, or the value's own members.
    decltype(auto) operator->() const {
        if constexpr (requires { value_.operator->(); })
            return (value_);
        else
            return &value_;
    }
    friend bool operator==(const ShownField &a, const T &b) { return a.value_ == b; }
    // Two fields compare by their values, without leaving the choice of conversion to the
    // compiler.
    friend bool operator==(const ShownField &a, const ShownField &b) {
        return a.value_ == b.value_;
    }

  private:
    Control *owner_;
    T value_;
};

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
    ShownField<int> Left{this}, Top{this}, Width{this}, Height{this};
    ShownField<bool> Visible{this, true};
    // Neither shows: the renderer draws an enabled and a disabled control alike, and the
    // cursor is the window's.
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
    // kind of control mixes in every field it draws, and makes each of them ShownField.
    virtual void digest(uint64_t &h) const;

    // What changed since a renderer last looked, kept for the renderer (which clears it): the
    // control itself, or something below it. Marking the control marks its ancestors as holding
    // a change, so a renderer finds every marked control by following those marks down.
    void markChanged();
    bool changed() const { return changed_; }
    bool holdsChanged() const { return holdsChanged_; }
    void clearChanged() const { changed_ = holdsChanged_ = false; }
    // On the root of a tree: the renderer that clears its marks (0 until one draws the tree; the
    // first one does, and others compare the whole tree each time), and the number of times a
    // control left the tree, which no mark can tell.
    uint64_t marksOwner() const { return marksOwner_; }
    void setMarksOwner(uint64_t renderer) const { marksOwner_ = renderer; }
    uint64_t removals() const { return removals_; }

  protected:
    std::vector<Control *> children_;

  private:
    mutable bool changed_ = true, holdsChanged_ = false;
    mutable uint64_t marksOwner_ = 0;
    uint64_t removals_ = 0;
};

template <class T> ShownField<T> &ShownField<T>::operator=(const T &value) {
    if (!(value_ == value)) {
        value_ = value;
        owner_->markChanged();
    }
    return *this;
}

class Panel : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Panel; }
    ShownField<uint32_t> Color{this, rgba(0, 0, 0)};
    void digest(uint64_t &h) const override;
};

class Image : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Image; }
    ShownField<PictureRef> Picture{this};      // may be empty: nothing is drawn
    ShownField<bool> Transparent{this, false}; // the colour of the lower-left pixel is not painted
    ShownField<bool> Stretch{this, false};
    void digest(uint64_t &h) const override;
};

class Label : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Label; }
    ShownField<std::string> Caption{this};
    ShownField<int> FontPx{this, 11};
    ShownField<bool> Bold{this, false};
    ShownField<uint32_t> Color{this, rgba(0, 0, 0)};
    ShownField<uint32_t> BackColor{this, rgba(192, 192, 192)};
    ShownField<bool> Centered{this, false};
    ShownField<bool> TransparentBack{this, false};
    ShownField<bool> AutoSize{this, false}; // the renderer draws the text at its natural size
    void digest(uint64_t &h) const override;
};

class Gauge : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Gauge; }
    ShownField<int> MaxValue{this, 100};
    ShownField<uint32_t> ForeColor{this, rgba(0, 128, 0)};
    ShownField<uint32_t> BackColor{this, rgba(255, 0, 0)};
    int Progress() const { return progress_; }
    // Progress is clipped to 0 .. MaxValue.
    void setProgress(int v) { progress_ = v < 0 ? 0 : (v > MaxValue ? MaxValue.value() : v); }
    void digest(uint64_t &h) const override;

  private:
    ShownField<int> progress_{this, 0};
};

// A plain push button; the game has some that are never shown.
class Button : public Control {
  public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Button; }
    ShownField<std::string> Caption{this};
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
