#pragma once
// Draws the control tree with an SDL renderer. It only reads the tree.
#include "platform/control.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Renderer;

namespace kv {

class SceneRenderer {
public:
    // `renderer` is not owned and must outlive this object: a window's renderer for the game,
    // a software renderer on a surface for tests. `canvasFormat` (an SDL pixel format, 0 for
    // ARGB8888) is that of the scaled frames' canvas; the target's own format copies fastest.
    explicit SceneRenderer(SDL_Renderer* renderer, uint32_t canvasFormat = 0);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Clears the target to black and draws `root` and everything visible below it, every
    // game pixel as a `scale` x `scale` block. Does not present.
    void draw(const Control& root, int scale);

    // Cached textures, for tests of the caches.
    size_t pictureTextureCount() const;
    size_t textTextureCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
