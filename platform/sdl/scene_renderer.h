// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the control tree with an SDL renderer, at one target pixel per game pixel. It only
// reads the tree, and the marks its controls leave when they change: what changed since the
// last frame it finds by comparing the marked controls with a record of what each looked like
// when it was last drawn.
#include "platform/control.h"
#include "platform/scaling.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace kv {

class SceneRenderer {
  public:
    // Neither is owned; both must outlive this object. `renderer` is a software renderer on
    // `target`, a surface of 32-bit ARGB pixels: the game's frame in the game, a surface in
    // tests. Pictures are written straight into the target's pixels, the rest is drawn by the
    // renderer.
    SceneRenderer(SDL_Renderer *renderer, SDL_Surface *target);
    SceneRenderer(const SceneRenderer &) = delete;
    SceneRenderer &operator=(const SceneRenderer &) = delete;
    ~SceneRenderer();

    // Clears the target to black and draws `root` and everything visible below it. Does not
    // present.
    void draw(const Control &root);
    // Draws again only the parts of the target where a control changed since the last frame
    // (all of it on the first frame and after invalidate()); returns those parts, in target
    // pixels, none when nothing changed.
    std::vector<Rect> update(const Control &root);
    // The next update draws everything: the target's pixels were lost or are unknown.
    void invalidate();

    // For tests of the marks, after an update: the controls that differ from what was drawn of
    // them, found by comparing every control with its record; a null entry when records remain
    // of controls no longer shown. Empty when the marks led the update to every change.
    std::vector<const Control *> unrecordedChanges(const Control &root);

    // What the renderer keeps: facts about each picture it drew, and the textures of texts;
    // for tests of the caches.
    size_t pictureFactCount() const;
    size_t textTextureCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
