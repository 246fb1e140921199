// ImGui frames drawn into a hidden window on the software renderer and read back, so tests can
// draw a dialog without a screen. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Renderer;

namespace sorvin {

// Calls `draw` inside each of `frames` ImGui frames of a width x height hidden window, then reads the
// last frame back as RGBA rows. False without video.
bool DrawImGuiOffscreen(int32_t width, int32_t height, int frames,
                        const std::function<void(SDL_Renderer*, int)>& draw, std::vector<uint8_t>* rgba,
                        const std::function<void()>& release = {});

}  // namespace sorvin
