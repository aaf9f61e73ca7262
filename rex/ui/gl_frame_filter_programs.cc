#include "rex/ui/gl_frame_filter_programs.h"

namespace rex::ui {

const char* const kFramePassVertex = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFramePassPrologue = R"(#version 330 core
uniform sampler2D source;  // linear filtering, clamped to the edges
uniform vec2 source_size;  // in texels
uniform vec4 output_rect;  // x, y, width, height in the framebuffer's pixels
uniform float flip;        // 1: the source's row 0 lands at the rectangle's top
uniform float sharpness;
out vec4 colour;

// The source position, in texels, under this pixel's centre.
vec2 SourcePosition() {
  vec2 p = (gl_FragCoord.xy - output_rect.xy) / output_rect.zw;
  if (flip > 0.5) p.y = 1.0 - p.y;
  return p * source_size;
}
// The source filtered at a position in texels (a texel's centre gives the texel).
vec3 At(vec2 texels) { return texture(source, texels / source_size).rgb; }
float Luma(vec3 rgb) { return dot(rgb, vec3(0.299, 0.587, 0.114)); }
)";

// Fast approximate anti-aliasing. A pixel whose cross of neighbours has a luma
// range under the threshold stays. Otherwise the edge through it is horizontal
// or vertical by the larger sum of second differences across the 3x3; the
// neighbour across it with the steeper gradient picks the side, and the walk
// along the edge, half a texel towards that side, stops at each end where the
// luma leaves the edge's average by a quarter of the gradient. The pixel is
// then sampled moved across the edge by its distance from the nearer end
// (none when that end's luma goes the wrong way), or by the sub-pixel
// estimate from the 3x3 average when that is larger.
const char* const kFxaaPixel = R"(
#ifdef FXAA_EXTREME
const int kSteps = 12;
const float kStep[12] = float[](1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
const float kEdgeThreshold = 0.063;
const float kEdgeThresholdMin = 0.0312;
const float kSubpixel = 1.0;
#else
const int kSteps = 5;
const float kStep[5] = float[](1.0, 1.5, 2.0, 4.0, 12.0);
const float kEdgeThreshold = 0.166;
const float kEdgeThresholdMin = 0.0833;
const float kSubpixel = 0.75;
#endif

void main() {
  vec2 centre = floor(SourcePosition()) + 0.5;
  vec3 rgb = At(centre);
  float m = Luma(rgb);
  float n = Luma(At(centre + vec2(0.0, 1.0))), s = Luma(At(centre + vec2(0.0, -1.0)));
  float e = Luma(At(centre + vec2(1.0, 0.0))), w = Luma(At(centre + vec2(-1.0, 0.0)));
  float most = max(m, max(max(n, s), max(e, w)));
  float least = min(m, min(min(n, s), min(e, w)));
  float range = most - least;
  if (range < max(kEdgeThresholdMin, most * kEdgeThreshold)) {
    colour = vec4(rgb, 1.0);
    return;
  }
  float ne = Luma(At(centre + vec2(1.0, 1.0))), nw = Luma(At(centre + vec2(-1.0, 1.0)));
  float se = Luma(At(centre + vec2(1.0, -1.0))), sw = Luma(At(centre + vec2(-1.0, -1.0)));
  float across_rows = abs(-2.0 * w + nw + sw) + 2.0 * abs(-2.0 * m + n + s) + abs(-2.0 * e + ne + se);
  float across_columns = abs(-2.0 * n + nw + ne) + 2.0 * abs(-2.0 * m + w + e) + abs(-2.0 * s + sw + se);
  bool horizontal = across_rows >= across_columns;
  float l1 = horizontal ? s : w, l2 = horizontal ? n : e;
  float g1 = l1 - m, g2 = l2 - m;
  bool first_steeper = abs(g1) >= abs(g2);
  float gradient = 0.25 * max(abs(g1), abs(g2));
  float side = first_steeper ? -1.0 : 1.0;
  float edge_average = 0.5 * ((first_steeper ? l1 : l2) + m);
  vec2 along = horizontal ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
  vec2 start = centre + (horizontal ? vec2(0.0, 0.5 * side) : vec2(0.5 * side, 0.0));
  vec2 p1 = start, p2 = start;
  float end1 = 0.0, end2 = 0.0;
  bool done1 = false, done2 = false;
  for (int i = 0; i < kSteps && !(done1 && done2); ++i) {
    if (!done1) {
      p1 -= along * kStep[i];
      end1 = Luma(At(p1)) - edge_average;
      done1 = abs(end1) >= gradient;
    }
    if (!done2) {
      p2 += along * kStep[i];
      end2 = Luma(At(p2)) - edge_average;
      done2 = abs(end2) >= gradient;
    }
  }
  float d1 = horizontal ? centre.x - p1.x : centre.y - p1.y;
  float d2 = horizontal ? p2.x - centre.x : p2.y - centre.y;
  bool first_nearer = d1 < d2;
  float offset = 0.5 - min(d1, d2) / (d1 + d2);
  bool right_way = ((first_nearer ? end1 : end2) < 0.0) != (m < edge_average);
  if (!right_way) offset = 0.0;
  float average = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
  float sub = clamp(abs(average - m) / range, 0.0, 1.0);
  sub = (-2.0 * sub + 3.0) * sub * sub;
  offset = max(offset, sub * sub * kSubpixel);
  vec2 moved = centre + (horizontal ? vec2(0.0, offset * side) : vec2(offset * side, 0.0));
  colour = vec4(At(moved), 1.0);
}
)";

const char* const kBilinearPixel = R"(
void main() { colour = vec4(At(SourcePosition()), 1.0); }
)";

// Contrast-adaptive sharpening: each channel's 3x3 least and most (a cross
// plus corners, summed, so 0-2) give how far the pixel can be sharpened
// without clipping; the cross is weighted by that amount times a peak from
// -1/8 (sharpness 0) to -1/5 (sharpness 1), and the result renormalised.
const char* const kCasPixel = R"(
void main() {
  vec2 c = floor(SourcePosition()) + 0.5;
  vec3 a = At(c + vec2(-1.0, 1.0)), b = At(c + vec2(0.0, 1.0)), cc = At(c + vec2(1.0, 1.0));
  vec3 d = At(c + vec2(-1.0, 0.0)), e = At(c), f = At(c + vec2(1.0, 0.0));
  vec3 g = At(c + vec2(-1.0, -1.0)), h = At(c + vec2(0.0, -1.0)), i = At(c + vec2(1.0, -1.0));
  vec3 cross_least = min(min(min(d, e), min(f, b)), h);
  vec3 cross_most = max(max(max(d, e), max(f, b)), h);
  vec3 least = cross_least + min(cross_least, min(min(a, cc), min(g, i)));
  vec3 most = cross_most + max(cross_most, max(max(a, cc), max(g, i)));
  vec3 amount = sqrt(clamp(min(least, 2.0 - most) / max(most, vec3(1e-6)), 0.0, 1.0));
  vec3 weight = amount * (-1.0 / mix(8.0, 5.0, sharpness));
  colour = vec4(clamp((weight * (b + d + f + h) + e) / (1.0 + 4.0 * weight), 0.0, 1.0), 1.0);
}
)";

// Edge-adaptive upscaling: the twelve source texels nearest the position
// (the 2x2 quad around it and two beyond each of its sides) are filtered with
// a windowed, Lanczos-like kernel turned to the local edge's direction,
// stretched along the edge and narrowed across it by how edge-like the quad
// is, and the result is kept within the quad's least and most (no ringing).
// Direction and edge-likeness come from each quad texel's luma differences
// with its neighbours, blended bilinearly by the position in the quad.
const char* const kEdgeAdaptiveUpscalePixel = R"(
float L(vec2 texel) { return Luma(At(texel)); }

// One quad texel's share (weight) of the direction and edge-likeness.
void Analyse(vec2 texel, float weight, inout vec2 direction, inout float edge) {
  float left = L(texel + vec2(-1.0, 0.0)), centre = L(texel), right = L(texel + vec2(1.0, 0.0));
  float down = L(texel + vec2(0.0, -1.0)), up = L(texel + vec2(0.0, 1.0));
  float dx = right - left, dy = up - down;
  float edge_x = abs(dx) / max(max(abs(right - centre), abs(centre - left)), 1e-6);
  float edge_y = abs(dy) / max(max(abs(up - centre), abs(centre - down)), 1e-6);
  edge_x = clamp(edge_x, 0.0, 1.0);
  edge_y = clamp(edge_y, 0.0, 1.0);
  direction += vec2(dx, dy) * weight;
  edge += 0.5 * (edge_x * edge_x + edge_y * edge_y) * weight;
}

void Tap(vec2 offset, vec3 rgb, vec2 direction, vec2 scale, float lobe, float clip, inout vec3 sum,
         inout float total) {
  vec2 v = vec2(dot(offset, direction), dot(offset, vec2(-direction.y, direction.x))) * scale;
  float d2 = min(dot(v, v), clip);
  float base = 0.4 * d2 - 1.0;
  float window = lobe * d2 - 1.0;
  float weight = (25.0 / 16.0 * base * base - (25.0 / 16.0 - 1.0)) * window * window;
  sum += rgb * weight;
  total += weight;
}

void main() {
  vec2 p = SourcePosition() - 0.5;
  vec2 base = floor(p) + 0.5;  // the quad's lower-left texel centre
  vec2 f = p - floor(p);
  vec2 direction = vec2(0.0);
  float edge = 0.0;
  Analyse(base, (1.0 - f.x) * (1.0 - f.y), direction, edge);
  Analyse(base + vec2(1.0, 0.0), f.x * (1.0 - f.y), direction, edge);
  Analyse(base + vec2(0.0, 1.0), (1.0 - f.x) * f.y, direction, edge);
  Analyse(base + vec2(1.0, 1.0), f.x * f.y, direction, edge);
  float length2 = dot(direction, direction);
  direction = length2 < 1.0 / 32768.0 ? vec2(1.0, 0.0) : direction * inversesqrt(length2);
  // Tap offsets turn so that x runs along the gradient (across the edge), where the
  // kernel narrows, and y along the edge, where it widens.
  float stretch = 1.0 / max(abs(direction.x), abs(direction.y));
  vec2 scale = vec2(1.0 + (stretch - 1.0) * edge, 1.0 - 0.5 * edge);
  float lobe = 0.5 + (0.25 - 0.04 - 0.5) * edge;
  float clip = 1.0 / lobe;
  const vec2 kTaps[12] = vec2[](vec2(0.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 0.0), vec2(0.0, 0.0), vec2(1.0, 0.0),
                                vec2(2.0, 0.0), vec2(-1.0, 1.0), vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(2.0, 1.0),
                                vec2(0.0, 2.0), vec2(1.0, 2.0));
  vec3 sum = vec3(0.0);
  float total = 0.0;
  for (int k = 0; k < 12; ++k) Tap(kTaps[k] - f, At(base + kTaps[k]), direction, scale, lobe, clip, sum, total);
  vec3 q0 = At(base), q1 = At(base + vec2(1.0, 0.0)), q2 = At(base + vec2(0.0, 1.0)), q3 = At(base + vec2(1.0, 1.0));
  vec3 least = min(min(q0, q1), min(q2, q3)), most = max(max(q0, q1), max(q2, q3));
  colour = vec4(clamp(sum / total, least, most), 1.0);
}
)";

// Robust contrast-adaptive sharpening: the cross's negative lobe is the most
// each channel allows without leaving [0, 1], at most 1/4 - 1/16, scaled by
// 2^-sharpness (sharpness in stops: 0 is the strongest).
const char* const kRobustSharpenPixel = R"(
void main() {
  vec2 c = floor(SourcePosition()) + 0.5;
  vec3 n = At(c + vec2(0.0, 1.0)), s = At(c + vec2(0.0, -1.0));
  vec3 e = At(c + vec2(1.0, 0.0)), w = At(c + vec2(-1.0, 0.0)), m = At(c);
  vec3 least = min(min(n, s), min(e, w)), most = max(max(n, s), max(e, w));
  vec3 below = min(least, m) / max(4.0 * most, vec3(1e-6));
  vec3 above = (1.0 - max(most, m)) / min(4.0 * least - 4.0, vec3(-1e-6));
  vec3 lobes = max(-below, above);
  float lobe = max(-0.1875, min(max(lobes.r, max(lobes.g, lobes.b)), 0.0)) * exp2(-sharpness);
  colour = vec4(clamp((lobe * (n + s + e + w) + m) / (4.0 * lobe + 1.0), 0.0, 1.0), 1.0);
}
)";

}  // namespace rex::ui
