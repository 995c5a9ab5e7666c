// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the control tree with an SDL renderer, at one target pixel per game pixel. It only
// reads the tree; what changed since the last frame it finds itself, from a record of what
// each control looked like when it was last drawn.
#include "platform/control.h"
#include "platform/scaling.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace kv {

class SceneRenderer {
  public:
    // `renderer` is not owned and must outlive this object: a software renderer on the game's
    // frame in the game, on a surface in tests.
    explicit SceneRenderer(SDL_Renderer *renderer);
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

    // Cached textures, for tests of the caches.
    size_t pictureTextureCount() const;
    size_t textTextureCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
