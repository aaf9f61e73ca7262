// The GLSL of the presenter's frame passes (see gl_frame_filters.h). Every
// pixel program starts with kFramePassPrologue: the source picture, its size,
// and the output rectangle a pass covers.
#pragma once

namespace rex::ui {

// A triangle over the whole viewport.
extern const char* const kFramePassVertex;
extern const char* const kFramePassPrologue;
// Each pass's pixel program (after the prologue).
extern const char* const kFxaaPixel;  // with FXAA_EXTREME defined for the extreme preset
extern const char* const kBilinearPixel;
extern const char* const kCasPixel;
extern const char* const kEdgeAdaptiveUpscalePixel;
extern const char* const kRobustSharpenPixel;

}  // namespace rex::ui
