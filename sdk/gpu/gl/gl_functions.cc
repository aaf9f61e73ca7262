/*
 * Fills the table of GL pointers from the header's lists and then checks the version; the core
 * list comes first because the version and extension queries go through pointers it loads.
 */
#include "sdk/gpu/gl/gl_functions.h"

#include <cstring>

namespace sdk::gpu {

bool GlFunctions::Load(rex::ui::GuestGlContext& context, std::string* error) {
  std::string missing;
#define QVR1_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(context.ProcAddress("gl" #name)); \
  if (name == nullptr) missing += missing.empty() ? "gl" #name : ", gl" #name;
  QVR1_GL_CORE_FUNCTIONS(QVR1_GL_LOAD)
#undef QVR1_GL_LOAD
  if (!missing.empty()) {
    *error = "the GL driver lacks " + missing;
    // Leaving here keeps the lines below from calling through a null GetIntegerv.
    return false;
  }
  GetIntegerv(GL_MAJOR_VERSION, &major);
  GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5)) {
// A null is no failure here, so ClipControl and CopyImageSubData need a test before use.
#define QVR1_GL_LOAD_45(type, name) name = reinterpret_cast<type>(context.ProcAddress("gl" #name));
    QVR1_GL_45_FUNCTIONS(QVR1_GL_LOAD_45)
#undef QVR1_GL_LOAD_45
  }
  if (major > 4 || (major == 4 && minor >= 3) || HasExtension("GL_KHR_debug")) {
    bool complete = true;
#define QVR1_GL_LOAD_DEBUG(type, name)                            \
  name = reinterpret_cast<type>(context.ProcAddress("gl" #name)); \
  complete = complete && name != nullptr;
    QVR1_GL_DEBUG_FUNCTIONS(QVR1_GL_LOAD_DEBUG)
#undef QVR1_GL_LOAD_DEBUG
    if (!complete) {
// All or none: one missing entry clears the group, so a non-null ObjectLabel means the other two
// are there as well.
#define QVR1_GL_CLEAR_DEBUG(type, name) name = nullptr;
      QVR1_GL_DEBUG_FUNCTIONS(QVR1_GL_CLEAR_DEBUG)
#undef QVR1_GL_CLEAR_DEBUG
    }
  }
  if (major < 3 || (major == 3 && minor < 3)) {
    *error = "the GL context is version " + std::to_string(major) + "." + std::to_string(minor) + ", 3.3 is needed";
    return false;
  }
  return true;
}

bool GlFunctions::HasExtension(const char* name) const {
  GLint count = 0;
  GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint k = 0; k < count; ++k) {
    // GetString(GL_EXTENSIONS) is an error in a core profile, hence the query by index.
    const auto* extension = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(k)));
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

}  // namespace sdk::gpu
