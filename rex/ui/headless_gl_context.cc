// The guest's GL context without a window: EGL on Mesa's surfaceless platform,
// OpenGL 4.5 core where the driver offers it, else 3.3 core. It draws into
// framebuffer objects only, so it needs no surface (EGL_KHR_surfaceless_context).
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <string>

#include "rex/ui/guest_gl_context.h"

namespace rex::ui {
namespace {

// Matches whole names in a space-separated list, because one extension's name can begin another's:
// a hit followed by more letters is passed over and the search goes on behind it. A null list
// counts as empty.
bool ListHasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

std::string HeadlessEglErrorName(EGLint error) {
  switch (error) {
    case EGL_NOT_INITIALIZED:
      return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC:
      return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
      return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
      return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
      return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY:
      return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
      return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER:
      return "EGL_BAD_PARAMETER";
    default:
      return fmt::format("EGL error 0x{:04X}", error);
  }
}

class HeadlessGlContext final : public GuestGlContext {
 public:
  HeadlessGlContext(EGLDisplay display, EGLContext context, std::string description)
      : display_(display), context_(context), description_(std::move(description)) {}
  ~HeadlessGlContext() override {
    // Destroying a context that is still current only marks it for deletion, so it is first let
    // go. The check sees the calling thread alone: a context current on another thread stays bound
    // there.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The object owns the display's initialisation as well as the context, so this comes last.
    eglTerminate(display_);
  }

  bool MakeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE; }
  void* ProcAddress(const char* name) override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
  const std::string& description() const override { return description_; }
  bool shares_with_presenter() const override { return false; }

 private:
  EGLDisplay display_;
  EGLContext context_;
  std::string description_;
};

EGLContext CreateHeadlessCoreContext(EGLDisplay display, EGLConfig config, int major, int minor) {
  const EGLint attributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           major,   EGL_CONTEXT_MINOR_VERSION, minor, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // No share context is passed, so the textures stay private to this context, as
  // shares_with_presenter reports.
  return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

std::unique_ptr<GuestGlContext> CreateHeadlessGuestGlContext(std::string* error) {
  // Asked without a display, EGL lists its client extensions, which tell what platforms exist
  // before one is opened. An EGL that cannot answer returns null, which the check below takes as a
  // missing platform.
  const char* client_extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!ListHasExtension(client_extensions, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless is missing)";
    return nullptr;
  }
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_platform_display == nullptr) {
    *error = "EGL has no eglGetPlatformDisplayEXT";
    return nullptr;
  }
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  // These receive EGL's own version, for the description; the OpenGL version is chosen further
  // down.
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
    *error = fmt::format("EGL could not initialise the surfaceless display ({})", HeadlessEglErrorName(eglGetError()));
    return nullptr;
  }
  // From here on the display is initialised, so each failure has to leave through this to
  // terminate it; on success that duty passes to the HeadlessGlContext. Callers build the reason
  // first, so eglGetError is read before eglTerminate can replace the error.
  const auto fail = [&](std::string reason) {
    *error = std::move(reason);
    eglTerminate(display);
    return nullptr;
  };
  if (!ListHasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    return fail("EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context is missing)");
  }
  // The binding belongs to the calling thread and decides what kind of context eglCreateContext
  // makes; without it EGL defaults to OpenGL ES.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    return fail(fmt::format("EGL offers no desktop OpenGL ({})", HeadlessEglErrorName(eglGetError())));
  }
  // The surface type is set to 0 because EGL otherwise asks for window support, which a
  // configuration here need not have.
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // EGL reports success even when nothing matches, so the count is checked too.
  if (eglChooseConfig(display, config_attributes, &config, 1, &configs) != EGL_TRUE || configs == 0) {
    return fail(fmt::format("EGL has no configuration for desktop OpenGL ({})", HeadlessEglErrorName(eglGetError())));
  }
  // The newer version goes first, and a refusal just moves on: a driver that stops at 4.1 fails
  // the first request and gets the second. The description names the version asked for.
  for (const auto [want_major, want_minor] : {std::pair{4, 5}, std::pair{3, 3}}) {
    EGLContext context = CreateHeadlessCoreContext(display, config, want_major, want_minor);
    if (context == EGL_NO_CONTEXT) continue;
    return std::make_unique<HeadlessGlContext>(
        display, context,
        fmt::format("OpenGL {}.{} core, EGL {}.{} surfaceless", want_major, want_minor, major, minor));
  }
  // The error named is that of the last attempt, the 3.3 one.
  return fail(fmt::format("EGL could make neither an OpenGL 4.5 nor a 3.3 core context ({})",
                          HeadlessEglErrorName(eglGetError())));
}

}  // namespace rex::ui
