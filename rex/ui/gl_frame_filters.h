// The presenter's passes over a guest frame on its way to the window: the post
// anti-aliasing (FXAA or its extreme preset, at the frame's own size), then the
// upscaler that scales it into the window's picture rectangle: bilinear; CAS
// (a bilinear scale, then contrast-adaptive sharpening at the window's size);
// or FSR 1 (an edge-adaptive upscale, then robust contrast-adaptive
// sharpening). FSR 2 and 3 run as FSR 1: with their inputs synthesized and
// their history reset every frame, a temporal upscaler is a spatial one.
#pragma once

#include <string>

namespace rex::ui {

enum class PostAntiAliasing { kNone, kFxaa, kFxaaExtreme };
enum class Upscaler { kBilinear, kCas, kFsr };

struct FrameFilterSettings {
  PostAntiAliasing anti_aliasing = PostAntiAliasing::kNone;
  Upscaler upscaler = Upscaler::kBilinear;
  float cas_sharpness = 0.0f;  // 0-1: the sharpening CAS adds to its least
};

// The settings as the display flags (swap_post_effect, present_effect,
// present_cas_additional_sharpness) give them; a value the flags do not list
// is logged and read as the default.
FrameFilterSettings FrameFilterSettingsFromFlags();

// The rectangle a pass draws into, in the framebuffer's pixels (row 0 at the bottom).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class GlFrameFilters {
 public:
  // Compiles the passes the settings use; the presenter's context is current.
  explicit GlFrameFilters(const FrameFilterSettings& settings);
  ~GlFrameFilters();
  GlFrameFilters(const GlFrameFilters&) = delete;
  GlFrameFilters& operator=(const GlFrameFilters&) = delete;

  // Draws the frame texture (rows from the top, width x height) into `rect` of
  // `framebuffer`, upright on the window's picture. Uses texture unit 0 and
  // leaves the framebuffer, program, sampler and vertex array unbound.
  void Draw(unsigned texture, int width, int height, unsigned framebuffer, const PixelRect& rect);

 private:
  struct Pass {
    unsigned program = 0;
    int source_size = -1, output_rect = -1, flip = -1, sharpness = -1;
  };
  // An intermediate picture the passes draw into and read from.
  struct Picture {
    unsigned texture = 0, framebuffer = 0;
    int width = 0, height = 0;
  };
  Pass Build(const char* pixel_source);
  void Resize(Picture& picture, int width, int height);
  // One full-picture pass from `source` (width x height) into `rect` of `framebuffer`.
  void Run(const Pass& pass, unsigned source, int width, int height, unsigned framebuffer, const PixelRect& rect,
           bool flip);

  FrameFilterSettings settings_;
  unsigned vertex_shader_ = 0, vertex_array_ = 0, sampler_ = 0;
  Pass anti_aliasing_, scale_, sharpen_;
  Picture anti_aliased_, scaled_;
};

}  // namespace rex::ui
