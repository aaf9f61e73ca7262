// The 2D screen offset applied to every immediate-mode vertex, and the side
// bars that fill the margins around the narrower 2D layout.
#pragma once

#include <cstdint>

// The layout's width and the share of the spare width left of it.
inline constexpr float kScreenLayoutWidth = 960.0f;
inline constexpr float kScreenCentreFactor = 0.5f;
// The extent of the bar image in texels.
inline constexpr float kSideBarTexU = 160.0f;
inline constexpr float kSideBarTexV = 720.0f;

// The scene flow and the UI name these [RenderSetOffset2D], [RenderGetOffset2D],
// [RenderUpdateOffset2D]; the side bars are their screen-mode overlay.
void RenderSetScreenOffset(uint32_t work, float x, float y);
void RenderGetScreenOffset(uint32_t work, uint32_t out_x, uint32_t out_y);
// Latches the side-bar request and centres the layout when it is on.
void RenderUpdateScreenOffset(uint32_t work);
// Draws the side bars when the latched side-bar mode is on.
void ScreenModeOverlayDraw(uint32_t work);
