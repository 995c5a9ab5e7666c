// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL on the dummy video driver for the backend's tests, and a canvas: a software renderer
// drawing into a surface whose pixels the tests read back.
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace kv::test {

class SdlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0); // ctest sets it; a run by hand gets it too
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        session_ = std::make_unique<SdlSession>();
    }
    static void TearDownTestSuite() { session_.reset(); }

  private:
    static inline std::unique_ptr<SdlSession> session_;
};

class Canvas {
  public:
    Canvas(int w, int h)
        : surface_(sdl::own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                            "surface")),
          renderer_(sdl::own(SDL_CreateSoftwareRenderer(surface_.get()), "software renderer")),
          scene_(renderer_.get(), surface_.get()) {}

    void draw(const Control &root) {
        scene_.draw(root);
        SDL_RenderPresent(renderer_.get());
    }
    // Only what changed since the last frame; the parts drawn.
    std::vector<Rect> update(const Control &root) {
        std::vector<Rect> parts = scene_.update(root);
        SDL_RenderPresent(renderer_.get());
        return parts;
    }
    // The pixel drawn at (x, y) as 0xRRGGBBAA.
    uint32_t at(int x, int y) const {
        const auto *row = reinterpret_cast<const uint32_t *>(
            static_cast<const uint8_t *>(surface_->pixels) + y * surface_->pitch);
        const uint32_t argb = row[x];
        return (argb << 8) | 0xFF;
    }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SceneRenderer &scene() { return scene_; }

  private:
    sdl::SurfacePtr surface_;
    sdl::RendererPtr renderer_;
    SceneRenderer scene_;
};

} // namespace kv::test
