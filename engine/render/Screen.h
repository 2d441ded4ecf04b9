#pragma once
// The size of the screen (the window's drawable area) in pixels.
namespace engine::Screen {

int width();
int height();

}  // namespace engine::Screen
