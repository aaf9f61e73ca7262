// The presenter's frame passes drawn on a headless context and read back
// against numpy models written from the algorithms' descriptions: FXAA (both
// presets) on a shallow staircase edge, CAS at the frame's size on a pattern,
// the bilinear upscale of a pattern; and the edge-adaptive upscale with its
// sharpening (FSR 1) on a hard edge, which must overshoot the edge's colours little
// and come out sharper than the bilinear scale.
#include "rex/ui/gl_frame_filters.h"

#include <gtest/gtest.h>

// Must come before the header below, which otherwise declares only the function pointer types and
// not the GL functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gl/headless_gl.h"
#include "tests/support/host/python_script.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace rex::ui {
namespace {

// An RGB picture, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Three bytes per pixel, without padding between rows. In a picture four wide, pixel (1, 2)
  // starts at byte (2 * 4 + 1) * 3 = 27. Nothing is range-checked, so x and y must lie inside the
  // picture.
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Calls the function once for each channel of each pixel, with k being 0 for red, 1 for green and
// 2 for blue.
Picture Make(int width, int height, const std::function<uint8_t(int, int, int)>& channel) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int k = 0; k < 3; ++k) picture.rgb[(static_cast<size_t>(y) * width + x) * 3 + k] = channel(x, y, k);
    }
  }
  return picture;
}

// The models, one run for every case: each input file NAME.rgb (with its size
// in the list) gives the outputs the list names, as raw RGB bytes.
constexpr const char* kModels = R"(
import sys, os, numpy as np
folder = sys.argv[1]
LUMA = np.array([0.299, 0.587, 0.114], np.float32)

def load(name, w, h):
    return np.fromfile(os.path.join(folder, name), np.uint8).reshape(h, w, 3).astype(np.float32) / 255.0

def save(name, image):
    np.clip(np.round(image * 255.0), 0, 255).astype(np.uint8).tofile(os.path.join(folder, name))

# Row y of an array is texture row y; texel (x, y) has its centre at (x + 0.5, y + 0.5).
def texel(image, x, y):
    h, w = image.shape[:2]
    return image[min(max(int(y), 0), h - 1), min(max(int(x), 0), w - 1)]

def bilinear(image, x, y):
    x -= 0.5; y -= 0.5
    x0, y0 = np.floor(x), np.floor(y)
    fx, fy = x - x0, y - y0
    return (texel(image, x0, y0) * (1 - fx) * (1 - fy) + texel(image, x0 + 1, y0) * fx * (1 - fy) +
            texel(image, x0, y0 + 1) * (1 - fx) * fy + texel(image, x0 + 1, y0 + 1) * fx * fy)

def fxaa(image, steps, threshold, threshold_min, subpixel):
    h, w = image.shape[:2]
    luma = image @ LUMA
    out = image.copy()
    L = lambda x, y: float(bilinear(luma[..., None], x, y)[0])
    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            m = L(cx, cy); n = L(cx, cy + 1); s = L(cx, cy - 1); e = L(cx + 1, cy); wv = L(cx - 1, cy)
            most = max(m, n, s, e, wv); least = min(m, n, s, e, wv); rng = most - least
            if rng < max(threshold_min, most * threshold):
                continue
            ne = L(cx + 1, cy + 1); nw = L(cx - 1, cy + 1); se = L(cx + 1, cy - 1); sw = L(cx - 1, cy - 1)
            rows = abs(-2 * wv + nw + sw) + 2 * abs(-2 * m + n + s) + abs(-2 * e + ne + se)
            cols = abs(-2 * n + nw + ne) + 2 * abs(-2 * m + wv + e) + abs(-2 * s + sw + se)
            horizontal = rows >= cols
            l1, l2 = (s, n) if horizontal else (wv, e)
            g1, g2 = l1 - m, l2 - m
            first = abs(g1) >= abs(g2)
            gradient = 0.25 * max(abs(g1), abs(g2))
            side = -1.0 if first else 1.0
            average = 0.5 * ((l1 if first else l2) + m)
            ax, ay = (1.0, 0.0) if horizontal else (0.0, 1.0)
            sx, sy = (cx, cy + 0.5 * side) if horizontal else (cx + 0.5 * side, cy)
            p1, p2 = [sx, sy], [sx, sy]
            end1 = end2 = 0.0
            done1 = done2 = False
            for step in steps:
                if done1 and done2:
                    break
                if not done1:
                    p1 = [p1[0] - ax * step, p1[1] - ay * step]
                    end1 = L(*p1) - average
                    done1 = abs(end1) >= gradient
                if not done2:
                    p2 = [p2[0] + ax * step, p2[1] + ay * step]
                    end2 = L(*p2) - average
                    done2 = abs(end2) >= gradient
            d1 = cx - p1[0] if horizontal else cy - p1[1]
            d2 = p2[0] - cx if horizontal else p2[1] - cy
            nearer_first = d1 < d2
            offset = 0.5 - min(d1, d2) / (d1 + d2)
            if not (((end1 if nearer_first else end2) < 0) != (m < average)):
                offset = 0.0
            mean = (2 * (n + s + e + wv) + ne + nw + se + sw) / 12.0
            sub = min(max(abs(mean - m) / rng, 0.0), 1.0)
            sub = (-2 * sub + 3) * sub * sub
            offset = max(offset, sub * sub * subpixel)
            if horizontal:
                out[y, x] = bilinear(image, cx, cy + offset * side)
            else:
                out[y, x] = bilinear(image, cx + offset * side, cy)
    return out

def cas(image, sharpness):
    p = np.pad(image, ((1, 1), (1, 1), (0, 0)), mode='edge')
    t = lambda dx, dy: p[1 + dy:p.shape[0] - 1 + dy, 1 + dx:p.shape[1] - 1 + dx]
    a, b, c = t(-1, 1), t(0, 1), t(1, 1)
    d, e, f = t(-1, 0), t(0, 0), t(1, 0)
    g, h, i = t(-1, -1), t(0, -1), t(1, -1)
    cross_least = np.minimum.reduce([d, e, f, b, h]); cross_most = np.maximum.reduce([d, e, f, b, h])
    least = cross_least + np.minimum(cross_least, np.minimum.reduce([a, c, g, i]))
    most = cross_most + np.maximum(cross_most, np.maximum.reduce([a, c, g, i]))
    amount = np.sqrt(np.clip(np.minimum(least, 2 - most) / np.maximum(most, 1e-6), 0, 1))
    weight = amount * (-1.0 / (8.0 + (5.0 - 8.0) * sharpness))
    return np.clip((weight * (b + d + f + h) + e) / (1 + 4 * weight), 0, 1)

def upscale(image, w, h):
    sh, sw = image.shape[:2]
    out = np.zeros((h, w, 3), np.float32)
    for y in range(h):
        for x in range(w):
            out[y, x] = bilinear(image, (x + 0.5) * sw / w, (y + 0.5) * sh / h)
    return out

edge = load('edge.rgb', 64, 64)
save('fxaa.rgb', fxaa(edge, [1.0, 1.5, 2.0, 4.0, 12.0], 0.166, 0.0833, 0.75))
save('fxaa_extreme.rgb', fxaa(edge, [1.0] * 12, 0.063, 0.0312, 1.0))
pattern = load('pattern.rgb', 64, 64)
save('cas_0.rgb', cas(pattern, 0.0))
save('cas_1.rgb', cas(pattern, 1.0))
small = load('small.rgb', 16, 16)
save('bilinear.rgb', upscale(small, 64, 64))
)";

// Owns the GL context and the textures the tests draw with. Filtered does a whole round trip, from
// a picture through the filters and back to a picture, so the tests themselves never touch GL.
class GlFrameFiltersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so that a machine without GL skips the test before a context is attempted.
    QVR1_REQUIRE_GL_OR_SKIP();
    std::string error;
    context_ = CreateHeadlessGuestGlContext(&error);
    ASSERT_NE(context_, nullptr) << error;
    ASSERT_TRUE(context_->MakeCurrent());
  }
  void TearDown() override {
    // The context is still alive here, since members are destroyed only after TearDown. When the
    // test was skipped the list is empty and no GL function is called.
    for (GLuint texture : textures_) glDeleteTextures(1, &texture);
  }

  // The picture drawn through the filters into a target of the given size.
  Picture Filtered(const FrameFilterSettings& settings, const Picture& frame, int width, int height) {
    GLuint source = 0;
    glGenTextures(1, &source);
    // Recorded at once, so TearDown frees the texture even when a later check ends the test early.
    textures_.push_back(source);
    glBindTexture(GL_TEXTURE_2D, source);
    std::vector<uint8_t> rgba;
    for (size_t k = 0; k < frame.rgb.size(); k += 3) {
      // Every pixel gets an opaque alpha, as the pictures have three channels and the texture has
      // four.
      rgba.insert(rgba.end(), {frame.rgb[k], frame.rgb[k + 1], frame.rgb[k + 2], 0xFF});
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the picture becomes texture row 0, the same convention the models use for their
    // arrays.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    textures_.push_back(target);
    glBindTexture(GL_TEXTURE_2D, target);
    // Null data reserves the storage and leaves its contents undefined, so the expected pixels
    // must all come from the draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    {
      // The inner scope destroys the filters while the context is current and before the error
      // check, which therefore covers their construction, drawing and cleanup.
      GlFrameFilters filters(settings);
      filters.Draw(source, frame.width, frame.height, framebuffer, {0, 0, width, height});
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<uint8_t> read(static_cast<size_t>(width) * height * 4);
    // Bound again because the read uses the current framebuffer, and the passes may have left
    // another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The filters put the frame upright on the window: its row 0 at the target's top, GL's last row.
    Picture shown{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Reverses the rows: at a height of 64, row 0 of the result is read from GL row 63. Four
        // bytes are stepped over per pixel and three are copied, which drops the alpha.
        const uint8_t* p = &read[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        std::copy(p, p + 3, &shown.rgb[(static_cast<size_t>(y) * width + x) * 3]);
      }
    }
    return shown;
  }

  std::unique_ptr<GuestGlContext> context_;
  std::vector<GLuint> textures_;
};

// Writes bare RGB bytes without a header, so the script must know each picture's size itself.
void Write(const qvr1::testing::ScopedTempDir& folder, const char* name, const Picture& picture) {
  std::ofstream(folder.path() / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
}

Picture Read(const qvr1::testing::ScopedTempDir& folder, const char* name, int width, int height) {
  std::ifstream file(folder.path() / name, std::ios::binary);
  // Takes all bytes of the file, whatever their number. A missing file gives an empty picture,
  // which the size check below reports by name.
  Picture picture{width, height, std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {})};
  EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(width) * height * 3) << name;
  return picture;
}

// The largest difference of any channel of any pixel.
int Worst(const Picture& drawn, const Picture& model) {
  int worst = 0;
  // Stops at the shorter picture so that a missing model is not read past its end. An empty model
  // would give 0 here, which is why the check in Read is needed.
  for (size_t k = 0; k < std::min(drawn.rgb.size(), model.rgb.size()); ++k) {
    // The bytes are widened to int first so that the difference can be negative.
    worst = std::max(worst, std::abs(int{drawn.rgb[k]} - int{model.rgb[k]}));
  }
  return worst;
}

// Counts channels, not pixels, so one pixel can add up to 3. The second picture must be at least
// as large as the first, because it is read at the same indices.
int Differing(const Picture& a, const Picture& b) {
  int count = 0;
  for (size_t k = 0; k < a.rgb.size(); ++k) count += a.rgb[k] != b.rgb[k] ? 1 : 0;
  return count;
}

TEST_F(GlFrameFiltersTest, EachPassDrawsWhatItsModelComputes) {
  // A shallow staircase: near-white below a line rising one row every three
  // columns, dark blue above, each side with a faint ripple across its columns
  // (so that no walk along the edge ends exactly on its threshold).
  const Picture edge = Make(64, 64, [](int x, int y, int k) -> uint8_t {
    // The boundary moves from row 20 at column 0 to row 41 at column 63, well clear of the top and
    // bottom borders.
    const bool above = y < 20 + x / 3;
    // With the ripple, the dark side has 20 to 22 in red and green and 160 to 166 in blue; the
    // light side runs from 223 to 235. Both ripples are small beside the step between the sides.
    return static_cast<uint8_t>(above ? (k == 2 ? 160 + x % 7 : 20 + x % 3) : 235 - (x % 5) * 3);
  });
  // Stripes, a checker and a gradient, in different channels.
  const Picture pattern = Make(64, 64, [](int x, int y, int k) -> uint8_t {
    // Stripes four columns wide in red and squares of eight pixels in green give hard steps, while
    // the slope in blue tests soft changes. Its largest value, 63 * 3 + 63 = 252, still fits a
    // byte.
    if (k == 0) return (x / 4) % 2 != 0 ? 220 : 40;
    if (k == 1) return ((x / 8 + y / 8) % 2) != 0 ? 200 : 60;
    return static_cast<uint8_t>(x * 3 + y);
  });
  const Picture small = Make(16, 16, [](int x, int y, int k) -> uint8_t {
    // Red rises across and green rises down, so an exchanged or mirrored axis shows. Their largest
    // value is 15 * 16 = 240. Blue jumps between 0, 100 and 200 to make the blending visible.
    return static_cast<uint8_t>(k == 0 ? x * 16 : k == 1 ? y * 16 : ((x + y) % 3) * 100);
  });
  const qvr1::testing::ScopedTempDir folder;
  Write(folder, "edge.rgb", edge);
  Write(folder, "pattern.rgb", pattern);
  Write(folder, "small.rgb", small);
  // Must follow the three writes, as the script loads these files, and precede the loop, which
  // reads the outputs.
  qvr1::testing::RunPythonScriptWith(QVR1_NUMPY_PYTHON, kModels, {folder.path().string()});

  struct Case {
    const char* name;
    FrameFilterSettings settings;
    // A reference, so the pictures above have to outlive the list of cases.
    const Picture& frame;
    int size;
    const char* model;
  };
  // Each case has one pass at work. For FXAA the bilinear scale is harmless: at equal sizes it
  // samples every texel at its centre and returns it unchanged. The two CAS cases are the ends of
  // the sharpness range, where the model's weight factor is -1/8 and -1/5.
  const Case cases[] = {
      {"FXAA", {PostAntiAliasing::kFxaa, Upscaler::kBilinear, 0.0f}, edge, 64, "fxaa.rgb"},
      {"FXAA extreme", {PostAntiAliasing::kFxaaExtreme, Upscaler::kBilinear, 0.0f}, edge, 64, "fxaa_extreme.rgb"},
      {"CAS", {PostAntiAliasing::kNone, Upscaler::kCas, 0.0f}, pattern, 64, "cas_0.rgb"},
      {"CAS at full sharpness", {PostAntiAliasing::kNone, Upscaler::kCas, 1.0f}, pattern, 64, "cas_1.rgb"},
      {"bilinear", {PostAntiAliasing::kNone, Upscaler::kBilinear, 0.0f}, small, 64, "bilinear.rgb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture drawn = Filtered(c.settings, c.frame, c.size, c.size);
    const Picture model = Read(folder, c.model, c.size, c.size);
    // Two steps of 255 leave room for the differences in rounding and filter precision between the
    // GL driver and numpy.
    EXPECT_LE(Worst(drawn, model), 2);
    // Guards against a pass that merely copies its input, which could stay close to the model. The
    // bilinear case goes from 16 to 64 pixels, so it has no input of equal size to compare with.
    if (c.frame.width == c.size) {
      EXPECT_GT(Differing(drawn, c.frame), 0) << "the pass changed the picture";
    }
  }
}

TEST_F(GlFrameFiltersTest, TheEdgeAdaptiveUpscaleKeepsAHardEdgeSharpWithLittleOvershoot) {
  // A vertical edge, dark on the left, light on the right, between columns 7 and 8.
  const Picture edge = Make(16, 16, [](int x, int, int) -> uint8_t { return x < 8 ? 30 : 220; });
  // A single colour, 90, 130 and 170, which has no edges and so must come through both the scaling
  // and the sharpening unchanged.
  const Picture flat = Make(16, 16, [](int, int, int k) -> uint8_t { return static_cast<uint8_t>(90 + 40 * k); });
  const FrameFilterSettings fsr{PostAntiAliasing::kNone, Upscaler::kFsr, 0.0f};
  const FrameFilterSettings bilinear{PostAntiAliasing::kNone, Upscaler::kBilinear, 0.0f};

  const Picture flat_up = Filtered(fsr, flat, 64, 64);
  // One step is allowed for rounding; more would mean that the weights of the filter do not add up
  // to one.
  EXPECT_LE(Worst(flat_up, Make(64, 64, [](int, int, int k) -> uint8_t { return static_cast<uint8_t>(90 + 40 * k); })),
            1);
  const Picture sharp = Filtered(fsr, edge, 64, 64);
  const Picture soft = Filtered(bilinear, edge, 64, 64);
  // Every row alike; the sharpening overshoots the edge's colours by a tenth of
  // the step at most, and fewer pixels lie between them than after the bilinear scale.
  const auto between = [](const Picture& p) {
    int count = 0;
    // Counts the pixels of row 32 that are clearly neither colour, at least 10 steps away from
    // both, so a slight ripple near 30 or 220 does not count. One channel is enough because the
    // edge is grey.
    for (int x = 0; x < p.width; ++x) count += p.At(x, 32)[0] > 40 && p.At(x, 32)[0] < 210 ? 1 : 0;
    return count;
  };
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The step is 220 - 30 = 190 and a tenth of it is 19, so values from 11 to 239 pass.
      ASSERT_GE(sharp.At(x, y)[0], 30 - 19) << x << "," << y;
      ASSERT_LE(sharp.At(x, y)[0], 220 + 19) << x << "," << y;
      // Comparing with row 32 also justifies counting in that row alone. An assertion is used so
      // that a failure stops at the first pixel instead of reporting up to 4096 of them.
      ASSERT_EQ(sharp.At(x, y)[0], sharp.At(x, 32)[0]) << x << "," << y;
    }
  }
  // At four times the size, the bilinear scale puts about 54, 101, 149 and 196 into columns 30 to
  // 33, so it counts four pixels and the sharper scale may have three at most.
  EXPECT_LT(between(sharp), between(soft));
  // Far from the edge the colours must be exact, so the sharpening may act only near the step.
  EXPECT_EQ(sharp.At(0, 32)[0], 30);
  EXPECT_EQ(sharp.At(63, 32)[0], 220);
}

}  // namespace
}  // namespace rex::ui
