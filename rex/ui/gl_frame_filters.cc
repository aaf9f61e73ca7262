/*
 * Turns the display flags into settings, compiles the GLSL programs those settings call for, and
 * draws a frame through them. The constructor builds the programs once; Draw then chains up to
 * three runs of them, through intermediate pictures that are allocated on first use and again when
 * their size changes. A program of 0 makes Draw skip the anti-aliasing or sharpening step. Apart
 * from the reading of the flags, the code here, destructor included, needs the context current.
 */
#include "rex/ui/gl_frame_filters.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <string>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/ui/gl_frame_filter_programs.h"

namespace rex::ui {
namespace {

// RCAS's sharpness in stops below its strongest, as FSR 1 presets it.
constexpr float kFsrSharpenStops = 0.2f;

GLuint Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // A failure is only logged: the shader is returned all the same, and linking it in Build then
  // reports a second error.
  if (!ok) {
    char message[1024] = {};
    glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
    log::Core().error("A frame pass of the presenter does not compile: {}", message);
  }
  return shader;
}

}  // namespace

FrameFilterSettings FrameFilterSettingsFromFlags() {
  FrameFilterSettings settings;
  const std::string& post = FLAGS_swap_post_effect_storage_();
  if (post == "fxaa") {
    settings.anti_aliasing = PostAntiAliasing::kFxaa;
  } else if (post == "fxaa_extreme") {
    settings.anti_aliasing = PostAntiAliasing::kFxaaExtreme;
  } else if (post != "none") {
    log::Core().warn("The post effect \"{}\" is not one the presenter has; none is applied", post);
  }
  const std::string& effect = FLAGS_present_effect_storage_();
  if (effect == "cas") {
    settings.upscaler = Upscaler::kCas;
  } else if (effect == "fsr" || effect == "fsr2" || effect == "fsr3") {
    settings.upscaler = Upscaler::kFsr;
  } else if (effect != "bilinear") {
    log::Core().warn("The upscaler \"{}\" is not one the presenter has; the frame is scaled bilinearly", effect);
  }
  // The CAS shader divides by mix(8.0, 5.0, sharpness), which is meant for 0 to 1: a sharpness of
  // 2 would give 2, so a weight of -1/2 at full amount and a negative divisor 1 + 4 * weight.
  settings.cas_sharpness = static_cast<float>(std::clamp(FLAGS_present_cas_additional_sharpness_storage_(), 0.0, 1.0));
  return settings;
}

GlFrameFilters::GlFrameFilters(const FrameFilterSettings& settings) : settings_(settings) {
  // Comes before the Build calls, which attach this one shader to each program.
  vertex_shader_ = Compile(GL_VERTEX_SHADER, kFramePassVertex);
  // A core profile refuses to draw without a vertex array bound, even though the corners come from
  // gl_VertexID and no buffer is read.
  glGenVertexArrays(1, &vertex_array_);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (settings_.anti_aliasing == PostAntiAliasing::kFxaa) anti_aliasing_ = Build(kFxaaPixel);
  if (settings_.anti_aliasing == PostAntiAliasing::kFxaaExtreme) {
    // Build puts the prologue in front, so the define lands after the #version line, which GLSL
    // wants first.
    anti_aliasing_ = Build((std::string("#define FXAA_EXTREME 1\n") + kFxaaPixel).c_str());
  }
  switch (settings_.upscaler) {
    case Upscaler::kBilinear:
      scale_ = Build(kBilinearPixel);
      break;
    case Upscaler::kCas:
      scale_ = Build(kBilinearPixel);
      sharpen_ = Build(kCasPixel);
      break;
    case Upscaler::kFsr:
      scale_ = Build(kEdgeAdaptiveUpscalePixel);
      sharpen_ = Build(kRobustSharpenPixel);
      break;
  }
}

GlFrameFilters::~GlFrameFilters() {
  // A picture no pass needed still holds 0 for both names, and the glDelete calls ignore 0.
  for (Picture* picture : {&anti_aliased_, &scaled_}) {
    glDeleteFramebuffers(1, &picture->framebuffer);
    glDeleteTextures(1, &picture->texture);
  }
  for (const Pass* pass : {&anti_aliasing_, &scale_, &sharpen_}) {
    if (pass->program != 0) glDeleteProgram(pass->program);
  }
  glDeleteSamplers(1, &sampler_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteShader(vertex_shader_);
}

GlFrameFilters::Pass GlFrameFilters::Build(const char* pixel_source) {
  const GLuint pixel = Compile(GL_FRAGMENT_SHADER, std::string(kFramePassPrologue) + pixel_source);
  Pass pass;
  pass.program = glCreateProgram();
  glAttachShader(pass.program, vertex_shader_);
  glAttachShader(pass.program, pixel);
  glLinkProgram(pass.program);
  glDeleteShader(pixel);
  GLint ok = GL_FALSE;
  glGetProgramiv(pass.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    glGetProgramInfoLog(pass.program, sizeof(message), nullptr, message);
    log::Core().error("A frame pass of the presenter does not link: {}", message);
  }
  glUseProgram(pass.program);
  // glUniform1i acts on the program in use; unit 0 is where Draw binds the sampler and Run the
  // texture.
  glUniform1i(glGetUniformLocation(pass.program, "source"), 0);
  // A uniform the program does not use, such as sharpness in the bilinear pass, gets location -1,
  // and setting -1 does nothing, so Run can set all four for each pass.
  pass.source_size = glGetUniformLocation(pass.program, "source_size");
  pass.output_rect = glGetUniformLocation(pass.program, "output_rect");
  pass.flip = glGetUniformLocation(pass.program, "flip");
  pass.sharpness = glGetUniformLocation(pass.program, "sharpness");
  glUseProgram(0);
  return pass;
}

void GlFrameFilters::Resize(Picture& picture, int width, int height) {
  if (picture.texture != 0 && picture.width == width && picture.height == height) return;
  if (picture.texture == 0) {
    glGenTextures(1, &picture.texture);
    glGenFramebuffers(1, &picture.framebuffer);
  }
  glBindTexture(GL_TEXTURE_2D, picture.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
  picture.width = width;
  picture.height = height;
}

void GlFrameFilters::Run(const Pass& pass, unsigned source, int width, int height, unsigned framebuffer,
                         const PixelRect& rect, bool flip) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(rect.x, rect.y, rect.width, rect.height);
  glUseProgram(pass.program);
  glUniform2f(pass.source_size, static_cast<float>(width), static_cast<float>(height));
  // The same rectangle as the viewport, so that gl_FragCoord maps back to the source: with x 240,
  // width 1440 and a source 720 wide, the first pixel centre 240.5 gives 0.5 / 1440 * 720 = 0.25
  // texels.
  glUniform4f(pass.output_rect, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
              static_cast<float>(rect.height));
  glUniform1f(pass.flip, flip ? 1.0f : 0.0f);
  // The unit depends on the shader: stops for FSR, where more is softer, and 0 to 1 for CAS, where
  // more is sharper.
  glUniform1f(pass.sharpness, settings_.upscaler == Upscaler::kFsr ? kFsrSharpenStops : settings_.cas_sharpness);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlFrameFilters::Draw(unsigned texture, int width, int height, unsigned framebuffer, const PixelRect& rect) {
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(vertex_array_);
  glBindSampler(0, sampler_);
  unsigned frame = texture;
  if (anti_aliasing_.program != 0) {
    Resize(anti_aliased_, width, height);
    Run(anti_aliasing_, frame, width, height, anti_aliased_.framebuffer, {0, 0, width, height}, false);
    frame = anti_aliased_.texture;
  }
  // Only the pass that draws into `framebuffer` flips. The intermediate pictures keep the frame's
  // row order, so a flip in an earlier pass would cancel this one and leave the picture upside
  // down.
  if (sharpen_.program == 0) {
    Run(scale_, frame, width, height, framebuffer, rect, true);
  } else {
    Resize(scaled_, rect.width, rect.height);
    Run(scale_, frame, width, height, scaled_.framebuffer, {0, 0, rect.width, rect.height}, false);
    Run(sharpen_, scaled_.texture, rect.width, rect.height, framebuffer, rect, true);
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace rex::ui
