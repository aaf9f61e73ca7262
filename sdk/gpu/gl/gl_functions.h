// The GL entry points the back end calls, loaded through its context. Each is
// a member of GlFunctions named as in GL without the prefix (gl.DrawArrays).
#pragma once

#include <GL/glcorearb.h>
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <utility>

#include "rex/ui/guest_gl_context.h"

namespace sdk::gpu {

// Keeps the GL entry points as lists of pairs, a pointer type and a name, from which the
// preprocessor makes both the members of GlFunctions and the code in Load that fills them, so the
// two cannot drift apart. The list a function stands in decides what its absence means: a missing
// core function makes Load fail, a missing 4.5 one leaves just its own pointer null, and a missing
// debug one empties the whole debug group. Load has to succeed before calls go through the
// members; HasExtension and Label build on the pointers it fills.
#define QVR1_GL_CORE_FUNCTIONS(X)                                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
  X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                                 \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                       \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)                   \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                           \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
  X(PFNGLBUFFERDATAPROC, BufferData)                                         \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
  X(PFNGLCLEARPROC, Clear)                                                   \
  X(PFNGLCLEARBUFFERFVPROC, ClearBufferfv)                                   \
  X(PFNGLCLEARBUFFERFIPROC, ClearBufferfi)                                   \
  X(PFNGLCLEARBUFFERIVPROC, ClearBufferiv)                                   \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                 \
  X(PFNGLCOLORMASKPROC, ColorMask)                                           \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
  X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
  X(PFNGLCREATESHADERPROC, CreateShader)                                     \
  X(PFNGLCULLFACEPROC, CullFace)                                             \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                 \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
  X(PFNGLDELETESYNCPROC, DeleteSync)                                         \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
  X(PFNGLDISABLEPROC, Disable)                                               \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)             \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                         \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                 \
  X(PFNGLENABLEPROC, Enable)                                                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
  X(PFNGLFENCESYNCPROC, FenceSync)                                           \
  X(PFNGLFLUSHPROC, Flush)                                                   \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
  X(PFNGLFRONTFACEPROC, FrontFace)                                           \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                       \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
  X(PFNGLGETERRORPROC, GetError)                                             \
  X(PFNGLGETFLOATVPROC, GetFloatv)                                           \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
  X(PFNGLGETSTRINGPROC, GetString)                                           \
  X(PFNGLGETSTRINGIPROC, GetStringi)                                         \
  X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)                     \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                   \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                           \
  X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                         \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                           \
  X(PFNGLSCISSORPROC, Scissor)                                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
  X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate)                       \
  X(PFNGLSTENCILMASKSEPARATEPROC, StencilMaskSeparate)                       \
  X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)                           \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
  X(PFNGLTEXPARAMETERIVPROC, TexParameteriv)                                 \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
  X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)                       \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                 \
  X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)                     \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
  X(PFNGLVIEWPORTPROC, Viewport)                                             \
  X(PFNGLWAITSYNCPROC, WaitSync)

// Entry points of OpenGL 4.5 only; null on a 3.3 context.
#define QVR1_GL_45_FUNCTIONS(X) X(PFNGLCLIPCONTROLPROC, ClipControl) X(PFNGLCOPYIMAGESUBDATAPROC, CopyImageSubData)

// The driver's debug output and object labels (GL 4.3 or GL_KHR_debug); all
// null on a context without them.
#define QVR1_GL_DEBUG_FUNCTIONS(X)                       \
  X(PFNGLDEBUGMESSAGECALLBACKPROC, DebugMessageCallback) \
  X(PFNGLDEBUGMESSAGECONTROLPROC, DebugMessageControl)   \
  X(PFNGLOBJECTLABELPROC, ObjectLabel)

// The members are plain pointers that own nothing, so there is nothing to release, and a copy of
// the struct calls the same functions. They are null until Load runs and come from the context it
// was given; on some platforms (WGL) addresses may differ from one context to another, so a table
// goes with its context.
struct GlFunctions {
// With this X an entry such as X(PFNGLCLEARPROC, Clear) becomes the member Clear of type
// PFNGLCLEARPROC, while the X in Load asks for "glClear" and stores the answer in that member. The
// spelling after the comma must therefore be GL's own without the prefix, case included: a
// misspelt core name would be looked up as written and could be reported as lacking in the driver.
// The semicolon belongs to X, as the lists put nothing between their entries.
#define QVR1_GL_MEMBER(type, name) type name = nullptr;
  // A function may have one entry across the three lists, since a second would declare its member
  // twice. One that GL 3.3 does not have is out of place in the core list, because Load would then
  // fail on a 3.3 context whose driver returns null for it.
  QVR1_GL_CORE_FUNCTIONS(QVR1_GL_MEMBER)
  QVR1_GL_45_FUNCTIONS(QVR1_GL_MEMBER)
  QVR1_GL_DEBUG_FUNCTIONS(QVR1_GL_MEMBER)
#undef QVR1_GL_MEMBER
  int major = 0;
  // The version the context reports, written by Load once the core functions are there; both parts
  // are 0 before that. The two are read as a pair: 4.0 is newer than 3.3 although its minor part
  // is smaller, so minor counts only when major is equal.
  int minor = 0;

  // Loads every entry point from the current context; false with the missing
  // ones named in error.
  bool Load(rex::ui::GuestGlContext& context, std::string* error);
  // Walks the context's extension list and compares whole names, so a name that is merely the
  // beginning of a listed one does not match. It calls GetIntegerv and GetStringi and so needs the
  // core list loaded; Load itself uses it after that point, for contexts older than 4.3. A context
  // that lists nothing gives false. Nothing is remembered between calls: each walks the list again
  // up to the match.
  bool HasExtension(const char* name) const;
  // Names an object (made, not only named by glGen*) for the tools that show
  // GL objects and for the driver's messages; nothing without labels.
  template <typename... Args>
  void Label(GLenum identifier, GLuint name, fmt::format_string<Args...> format, Args&&... args) const {
    // Tested before any formatting, so that without labels no text is built, though the caller's
    // arguments are still evaluated. Zero is GL's name for no object of one's own, so it gets no
    // label.
    if (ObjectLabel == nullptr || name == 0) return;
    fmt::memory_buffer text;
    // For example, "frame texture {} ({}x{})" with index 1 and a back buffer of 1280 by 720 gives
    // "frame texture 1 (1280x720)", 26 characters.
    fmt::format_to(std::back_inserter(text), format, std::forward<Args>(args)...);
    // The length is passed because the buffer has no terminating zero; with a negative length GL
    // would read on until it found one. The object must exist by now, which is why
    // DrawFrameTexture binds its texture and framebuffer before it labels them.
    ObjectLabel(identifier, name, static_cast<GLsizei>(text.size()), text.data());
  }
};

}  // namespace sdk::gpu
