// The plain GL loop and the draws it is given; see plain_gl_loop.h.
#define GL_GLEXT_PROTOTYPES 1
#include "bench/plain_gl_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace qvr1::bench {
namespace {

// The real entry points, each stored by DrawReadingContext::ProcAddress in the same lookup that
// hands out its Observed wrapper, so a wrapper obtained that way has its target set. The loop
// below calls the linked GL prototypes instead, so what it issues is neither read nor captured.
PFNGLDRAWARRAYSPROC g_draw_arrays = nullptr;
PFNGLDRAWELEMENTSBASEVERTEXPROC g_draw_elements = nullptr;
PFNGLCLEARBUFFERFVPROC g_clear_fv = nullptr;
PFNGLCLEARBUFFERFIPROC g_clear_fi = nullptr;
PFNGLCLEARBUFFERIVPROC g_clear_iv = nullptr;
PFNGLCOPYIMAGESUBDATAPROC g_copy_image = nullptr;
PFNGLBLITFRAMEBUFFERPROC g_blit = nullptr;
PFNGLFLUSHPROC g_flush = nullptr;
std::vector<PlainDraw>* g_capture = nullptr;  // the issuing thread's, while a recorded call runs

PlainDraw ReadIndexedDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base_vertex);
PlainDraw ReadClear(GLenum buffer, const GLfloat* values, GLint stencil);
PlainDraw ReadBlit(const GLint rectangles[8], GLbitfield mask, GLenum filter);

// The call is read before it is forwarded, as in all the wrappers here, so the entry holds the
// state and buffer contents the draw is about to use, and the list keeps the order of the calls.
void APIENTRY ObservedDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (g_capture != nullptr) g_capture->push_back(ReadPlainDraw(mode, first, count));
  g_draw_arrays(mode, first, count);
}
void APIENTRY ObservedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
  if (g_capture != nullptr) g_capture->push_back(ReadIndexedDraw(mode, count, type, indices, base));
  g_draw_elements(mode, count, type, indices, base);
}
void APIENTRY ObservedClearFv(GLenum buffer, GLint drawbuffer, const GLfloat* values) {
  if (g_capture != nullptr) g_capture->push_back(ReadClear(buffer, values, 0));
  g_clear_fv(buffer, drawbuffer, values);
}
// The depth goes in by its address as an array of one: the combined buffer is not GL_COLOR, so
// ReadClear copies a single float.
void APIENTRY ObservedClearFi(GLenum buffer, GLint drawbuffer, GLfloat depth, GLint stencil) {
  if (g_capture != nullptr) g_capture->push_back(ReadClear(buffer, &depth, stencil));
  g_clear_fi(buffer, drawbuffer, depth, stencil);
}
// Only the first integer is kept, as the stencil value; the null float pointer leaves clear_values
// at zero.
void APIENTRY ObservedClearIv(GLenum buffer, GLint drawbuffer, const GLint* values) {
  if (g_capture != nullptr) g_capture->push_back(ReadClear(buffer, nullptr, values[0]));
  g_clear_iv(buffer, drawbuffer, values);
}
void APIENTRY ObservedCopyImage(GLuint source, GLenum source_target, GLint source_level, GLint sx, GLint sy, GLint sz,
                                GLuint destination, GLenum destination_target, GLint destination_level, GLint dx,
                                GLint dy, GLint dz, GLsizei width, GLsizei height, GLsizei depth) {
  if (g_capture != nullptr) {
    PlainDraw p;
    p.kind = PlainKind::kCopy;
    // The order is the one PlainGlLoop::Issue indexes: 0-5 the source, 6-11 the destination, 12-14
    // the size. Names and enums are stored as GLint and cast back there.
    const GLint arguments[15] = {static_cast<GLint>(source),
                                 static_cast<GLint>(source_target),
                                 source_level,
                                 sx,
                                 sy,
                                 sz,
                                 static_cast<GLint>(destination),
                                 static_cast<GLint>(destination_target),
                                 destination_level,
                                 dx,
                                 dy,
                                 dz,
                                 width,
                                 height,
                                 depth};
    std::copy(std::begin(arguments), std::end(arguments), p.copy);
    g_capture->push_back(std::move(p));
  }
  g_copy_image(source, source_target, source_level, sx, sy, sz, destination, destination_target, destination_level, dx,
               dy, dz, width, height, depth);
}
void APIENTRY ObservedBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                           GLbitfield mask, GLenum filter) {
  if (g_capture != nullptr) {
    const GLint rectangles[8] = {sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1};
    g_capture->push_back(ReadBlit(rectangles, mask, filter));
  }
  g_blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
void APIENTRY ObservedFlush() {
  if (g_capture != nullptr) {
    // A flush has no arguments, so its kind and its place in the list are all that is kept; the
    // loop then flushes at the same point among the draws.
    PlainDraw p;
    p.kind = PlainKind::kFlush;
    g_capture->push_back(std::move(p));
  }
  g_flush();
}

// Reads through the copy-read binding, which no draw uses, and puts the previous buffer back, so
// the vertex, index and uniform bindings of the draw being read are undisturbed. `out` is resized
// to exactly `size` bytes.
void ReadBuffer(GLuint buffer, GLintptr offset, GLsizeiptr size, std::vector<uint8_t>& out) {
  GLint previous = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  out.resize(static_cast<size_t>(size));
  glGetBufferSubData(GL_COPY_READ_BUFFER, offset, size, out.data());
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
}

void Toggle(GLenum capability, GLboolean on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

// The states, program, stages and constants a draw meets.
void ReadDrawState(PlainDraw& p) {
  // Everything here is a query except the change of active texture unit further down, which is
  // undone, so the draw forwarded afterwards meets the state that was read.
  glGetIntegerv(GL_CURRENT_PROGRAM, &p.program);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &p.framebuffer);
  glGetIntegerv(GL_VIEWPORT, p.viewport);
  p.scissor = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, p.scissor_box);
  p.blend = glIsEnabled(GL_BLEND);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &p.blend_equation[0]);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &p.blend_equation[1]);
  glGetIntegerv(GL_BLEND_SRC_RGB, &p.blend_factors[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &p.blend_factors[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &p.blend_factors[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &p.blend_factors[3]);
  p.depth_test = glIsEnabled(GL_DEPTH_TEST);
  glGetIntegerv(GL_DEPTH_FUNC, &p.depth_func);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &p.depth_write);
  p.stencil_test = glIsEnabled(GL_STENCIL_TEST);
  // SetDrawState uses these by index, so the two orders must stay the same. The names without BACK
  // return the front face's values, which SetDrawState sets for both faces.
  const GLenum stencil[7] = {GL_STENCIL_FUNC,           GL_STENCIL_REF,  GL_STENCIL_VALUE_MASK,
                             GL_STENCIL_WRITEMASK,      GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
                             GL_STENCIL_PASS_DEPTH_PASS};
  for (int k = 0; k < 7; ++k) glGetIntegerv(stencil[k], &p.stencil[k]);
  p.cull = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_CULL_FACE_MODE, &p.cull_face);
  glGetIntegerv(GL_FRONT_FACE, &p.front_face);
  glGetBooleanv(GL_COLOR_WRITEMASK, p.colour_mask);
  p.polygon_offset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &p.offset_factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &p.offset_units);
  // The 2D texture and sampler queries answer for the active unit, so each unit is selected in
  // turn and the caller's is restored after the loop.
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  for (GLuint unit = 0; unit < kPlainStages; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &p.textures[unit]);
    glGetIntegerv(GL_SAMPLER_BINDING, &p.samplers[unit]);
  }
  glActiveTexture(static_cast<GLenum>(active));
  for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
    GLint buffer = 0;
    GLint64 start = 0, size = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, block, &buffer);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_START, block, &start);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, block, &size);
    // A block with no buffer keeps an empty vector, which SetDrawState takes as nothing to upload
    // or bind.
    if (buffer == 0) continue;
    // GL reports size 0 for a buffer bound whole rather than by range, so the length comes from
    // the buffer itself: a 4096-byte buffer with start 0 gives 4096 bytes. The named query needs
    // no binding.
    if (size == 0) {
      GLint whole = 0;
      glGetNamedBufferParameteriv(static_cast<GLuint>(buffer), GL_BUFFER_SIZE, &whole);
      size = whole - start;
    }
    ReadBuffer(static_cast<GLuint>(buffer), start, size, p.constants[block]);
  }
}

PlainAttachment ReadAttachment(GLenum framebuffer, GLenum point) {
  PlainAttachment a;
  a.point = point;
  glGetFramebufferAttachmentParameteriv(framebuffer, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &a.type);
  // With nothing attached the name stays 0. At the combined depth-stencil point the query needs
  // one object attached as both depth and stencil.
  if (a.type != GL_NONE) {
    glGetFramebufferAttachmentParameteriv(framebuffer, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &a.name);
  }
  return a;
}

// Reads attribute k's format into `a` and its binding and own offset; false while it is disabled.
bool ReadAttributeFormat(GLuint k, PlainAttribute& a, GLint& binding, GLint& relative) {
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
  // A disabled attribute keeps zeros in all its other fields, so whatever stale format GL holds
  // for it does not split otherwise equal layouts in Prepare's key.
  if (a.enabled == 0) return false;
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
  // The buffer, its offset and its stride belong to a binding point, which need not have the
  // attribute's number, so the callers query them by this index.
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_BINDING, &binding);
  glGetVertexAttribiv(k, GL_VERTEX_ATTRIB_RELATIVE_OFFSET, &relative);
  return true;
}

// Records an indexed draw by reference: buffer names and offsets, no vertex or index bytes. The
// buffers must therefore still exist with the same contents when Issue draws from them.
PlainDraw ReadIndexedDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base_vertex) {
  PlainDraw p;
  p.kind = PlainKind::kIndexedDraw;
  p.mode = mode;
  p.count = count;
  p.index_type = type;
  // With an element buffer bound, GL takes this pointer as a byte offset into it, so it is stored
  // as a number and turned back into a pointer in Issue.
  p.index_offset = reinterpret_cast<uintptr_t>(indices);
  p.base_vertex = base_vertex;
  ReadDrawState(p);
  // This binding is part of the vertex array object, so it has to be read while the issuing call's
  // own array is bound.
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &p.element_buffer);
  for (GLuint k = 0; k < kPlainAttributes; ++k) {
    PlainAttribute& a = p.attributes[k];
    GLint binding = 0, relative = 0, offset = 0;
    if (!ReadAttributeFormat(k, a, binding, relative)) continue;
    glGetIntegeri_v(GL_VERTEX_BINDING_BUFFER, static_cast<GLuint>(binding), &a.buffer);
    glGetIntegeri_v(GL_VERTEX_BINDING_OFFSET, static_cast<GLuint>(binding), &offset);
    glGetIntegeri_v(GL_VERTEX_BINDING_STRIDE, static_cast<GLuint>(binding), &a.stride);
    // For an indexed draw this is the full offset in the buffer, for example a binding offset of
    // 256 and an own offset of 12 give 268. ReadPlainDraw uses the same field for an offset from
    // the vertex's start.
    a.relative_offset = offset + relative;
  }
  return p;
}

PlainDraw ReadClear(GLenum buffer, const GLfloat* values, GLint stencil) {
  PlainDraw p;
  p.kind = PlainKind::kClear;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &p.framebuffer);
  p.clear_buffer = buffer;
  // A colour clear passes four floats and a depth clear one; reading four for a depth clear would
  // run past the caller's value. A stencil clear comes with a null pointer and copies none.
  if (values != nullptr) std::copy_n(values, buffer == GL_COLOR ? 4 : 1, p.clear_values);
  p.clear_stencil = stencil;
  return p;
}

PlainDraw ReadBlit(const GLint rectangles[8], GLbitfield mask, GLenum filter) {
  PlainDraw p;
  p.kind = PlainKind::kBlit;
  // One attachment point stands for both sides: a mask with the colour bit is read as a colour
  // blit, any other as a depth-stencil one.
  const GLenum point = (mask & GL_COLOR_BUFFER_BIT) != 0 ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_STENCIL_ATTACHMENT;
  // The surfaces are kept by their own names, not the framebuffers', so the loop can attach them
  // to its own framebuffers in Blit.
  p.read = ReadAttachment(GL_READ_FRAMEBUFFER, point);
  p.draw = ReadAttachment(GL_DRAW_FRAMEBUFFER, point);
  std::copy_n(rectangles, 8, p.rectangles);
  p.blit_mask = mask;
  p.blit_filter = filter;
  return p;
}

}  // namespace

// Turns the draw into one that no longer depends on the source vertex buffer: its vertices are
// copied out and its attribute offsets are made relative to the vertex, so the buffer may be
// overwritten afterwards.
PlainDraw ReadPlainDraw(GLenum mode, GLint first, GLsizei count) {
  PlainDraw p;
  p.mode = mode;
  p.count = count;
  ReadDrawState(p);
  // Each attribute's place: its binding's buffer and offset plus its own offset
  // (the bindings are one per attribute, or one for all); the vertex starts at
  // the lowest of them, the position's.
  GLint buffer = 0;
  // -1 means no enabled attribute has been seen yet; real offsets are 0 or more.
  GLint64 base = -1;
  std::array<GLint64, kPlainAttributes> place{};
  for (GLuint k = 0; k < kPlainAttributes; ++k) {
    PlainAttribute& a = p.attributes[k];
    GLint binding = 0, relative = 0, offset = 0;
    if (!ReadAttributeFormat(k, a, binding, relative)) continue;
    // Buffer and stride are overwritten by each enabled attribute and the last one's stay, so the
    // enabled attributes must all read one interleaved buffer with one stride.
    glGetIntegeri_v(GL_VERTEX_BINDING_BUFFER, static_cast<GLuint>(binding), &buffer);
    glGetIntegeri_v(GL_VERTEX_BINDING_OFFSET, static_cast<GLuint>(binding), &offset);
    glGetIntegeri_v(GL_VERTEX_BINDING_STRIDE, static_cast<GLuint>(binding), &p.stride);
    place[k] = GLint64{offset} + relative;
    if (base < 0 || place[k] < base) base = place[k];
  }
  // A second pass, since the lowest place is known only after the first. Places 1024, 1036 and
  // 1048 become 0, 12 and 24, so draws of one format share a vertex array wherever their vertices
  // lay in the buffer.
  for (GLuint k = 0; k < kPlainAttributes; ++k) {
    if (p.attributes[k].enabled != 0) p.attributes[k].relative_offset = static_cast<GLint>(place[k] - base);
  }
  // With no attribute enabled, buffer and stride are still 0 and `vertices` stays empty, which
  // marks a pass without vertices. Otherwise, with base 1024, first 10, stride 24 and count 3, it
  // reads 72 bytes from 1264.
  if (buffer != 0 && p.stride > 0) {
    ReadBuffer(static_cast<GLuint>(buffer), static_cast<GLintptr>(base) + GLintptr{first} * p.stride,
               GLsizeiptr{count} * p.stride, p.vertices);
  }
  return p;
}

// Needs a current context, and must run before Prepare, which stores the names made here in the
// vertex arrays and the draws.
void PlainGlLoop::Init() {
  glGenBuffers(1, &stream_);
  glGenBuffers(kPlainUniformBlocks, constants_);
  for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
    glBindBuffer(GL_UNIFORM_BUFFER, constants_[block]);
    // The store is fixed at 4096 bytes and SetDrawState only updates it, so a block's captured
    // constants have to fit: GL rejects an update that runs past the end.
    glBufferData(GL_UNIFORM_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
  }
  glGenFramebuffers(1, &read_framebuffer_);
  glGenFramebuffers(1, &draw_framebuffer_);
  glGenVertexArrays(1, &no_vertices_);
}

// Gives a draw its vertex array, made once per layout so that Issue creates none. Other kinds of
// call, and draws that already have an array, are left as they are, so a second call on the same
// draw does nothing.
void PlainGlLoop::Prepare(PlainDraw& p) {
  // An array with no attributes enabled still has to be bound, as the core profile draws nothing
  // without one. The value set here also makes the next line return.
  if (p.kind == PlainKind::kDraw && p.stride <= 0) p.vertex_array = no_vertices_;
  if ((p.kind != PlainKind::kDraw && p.kind != PlainKind::kIndexedDraw) || p.vertex_array != 0) return;
  const bool indexed = p.kind == PlainKind::kIndexedDraw;
  // User-vertex draws have a stride above 0 and no element buffer here, while indexed draws leave
  // this stride at 0 and carry a buffer and stride per attribute, so the two kinds never share an
  // array.
  std::vector<GLint> key{p.stride, p.element_buffer};
  for (const PlainAttribute& a : p.attributes) {
    key.insert(key.end(), {a.enabled, a.size, a.type, a.normalized, a.integer, a.relative_offset, a.buffer, a.stride});
  }
  // A new key inserts 0, and the reference lets glGenVertexArrays write the name straight into the
  // map.
  GLuint& array = layouts_[key];
  if (array == 0) {
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    // The vertex array records this binding, so it must follow glBindVertexArray.
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(p.element_buffer));
    for (GLuint k = 0; k < kPlainAttributes; ++k) {
      const PlainAttribute& a = p.attributes[k];
      if (a.enabled == 0) continue;
      // User vertices come from the loop's own stream, an indexed draw's from the static buffer it read.
      glBindBuffer(GL_ARRAY_BUFFER, indexed ? static_cast<GLuint>(a.buffer) : stream_);
      const GLsizei stride = indexed ? a.stride : p.stride;
      glEnableVertexAttribArray(k);
      // The pointer calls below record this offset together with the buffer then bound to
      // GL_ARRAY_BUFFER. It is the buffer's name that is recorded, so the array stays valid when
      // Issue gives stream_ a new store each frame.
      const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.relative_offset));
      if (a.integer != 0) {
        glVertexAttribIPointer(k, a.size, static_cast<GLenum>(a.type), stride, offset);
      } else {
        glVertexAttribPointer(k, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), stride,
                              offset);
      }
    }
    // Unbound so that a later element buffer binding cannot alter the cached array.
    glBindVertexArray(0);
  }
  p.vertex_array = array;
}

// Sets every state unconditionally, even the values of tests that are off, and compares with
// nothing. That is why the clears and blits in Issue can change the scissor test and the write
// masks without restoring them: the next draw sets them all again.
void PlainGlLoop::SetDrawState(const PlainDraw& p) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(p.framebuffer));
  glViewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
  Toggle(GL_SCISSOR_TEST, p.scissor);
  glScissor(p.scissor_box[0], p.scissor_box[1], p.scissor_box[2], p.scissor_box[3]);
  Toggle(GL_BLEND, p.blend);
  glBlendEquationSeparate(static_cast<GLenum>(p.blend_equation[0]), static_cast<GLenum>(p.blend_equation[1]));
  glBlendFuncSeparate(static_cast<GLenum>(p.blend_factors[0]), static_cast<GLenum>(p.blend_factors[1]),
                      static_cast<GLenum>(p.blend_factors[2]), static_cast<GLenum>(p.blend_factors[3]));
  Toggle(GL_DEPTH_TEST, p.depth_test);
  glDepthFunc(static_cast<GLenum>(p.depth_func));
  glDepthMask(p.depth_write);
  Toggle(GL_STENCIL_TEST, p.stencil_test);
  glStencilFuncSeparate(GL_FRONT_AND_BACK, static_cast<GLenum>(p.stencil[0]), p.stencil[1],
                        static_cast<GLuint>(p.stencil[2]));
  glStencilMaskSeparate(GL_FRONT_AND_BACK, static_cast<GLuint>(p.stencil[3]));
  glStencilOpSeparate(GL_FRONT_AND_BACK, static_cast<GLenum>(p.stencil[4]), static_cast<GLenum>(p.stencil[5]),
                      static_cast<GLenum>(p.stencil[6]));
  Toggle(GL_CULL_FACE, p.cull);
  glCullFace(static_cast<GLenum>(p.cull_face));
  glFrontFace(static_cast<GLenum>(p.front_face));
  glColorMask(p.colour_mask[0], p.colour_mask[1], p.colour_mask[2], p.colour_mask[3]);
  Toggle(GL_POLYGON_OFFSET_FILL, p.polygon_offset);
  glPolygonOffset(p.offset_factor, p.offset_units);
  glUseProgram(static_cast<GLuint>(p.program));
  for (GLuint unit = 0; unit < kPlainStages; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(p.textures[unit]));
    glBindSampler(unit, static_cast<GLuint>(p.samplers[unit]));
  }
  for (GLuint block = 0; block < kPlainUniformBlocks; ++block) {
    if (p.constants[block].empty()) continue;
    glBindBuffer(GL_UNIFORM_BUFFER, constants_[block]);
    // The captured bytes begin at the start of the bound range, so they go to offset 0 of the
    // loop's own buffer whatever offset they had in the source.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(p.constants[block].size()),
                    p.constants[block].data());
    glBindBufferBase(GL_UNIFORM_BUFFER, block, constants_[block]);
  }
  // Set by Prepare; it brings the attribute layout and, for an indexed draw, the element buffer
  // with it.
  glBindVertexArray(p.vertex_array);
}

void PlainGlLoop::Blit(const PlainDraw& p) {
  // Attaches a recorded surface as what it was, a renderbuffer or level 0 of a 2D texture.
  const auto attach = [](GLenum framebuffer, const PlainAttachment& a) {
    if (a.type == GL_RENDERBUFFER) {
      glFramebufferRenderbuffer(framebuffer, a.point, GL_RENDERBUFFER, static_cast<GLuint>(a.name));
    } else {
      glFramebufferTexture2D(framebuffer, a.point, GL_TEXTURE_2D, static_cast<GLuint>(a.name), 0);
    }
  };
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
  attach(GL_READ_FRAMEBUFFER, p.read);
  // A depth-stencil blit leaves this framebuffer without a colour image, so no colour buffer may
  // be named for reading.
  glReadBuffer(p.read.point == GL_COLOR_ATTACHMENT0 ? GL_COLOR_ATTACHMENT0 : GL_NONE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_framebuffer_);
  attach(GL_DRAW_FRAMEBUFFER, p.draw);
  const GLint* r = p.rectangles;
  glBlitFramebuffer(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], p.blit_mask, p.blit_filter);
  // Both points are emptied again, since the two framebuffers serve every blit: a colour surface
  // left attached would join the next depth-stencil blit's framebuffer. Attaching texture 0
  // detaches a renderbuffer too.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, p.read.point, GL_TEXTURE_2D, 0, 0);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, p.draw.point, GL_TEXTURE_2D, 0, 0);
}

// Issues the calls in their recorded order. Each draw must have been through Prepare, and the
// programs, textures, surfaces and static buffers named in the list must still exist.
void PlainGlLoop::Issue(const std::vector<PlainDraw>& draws) {
  // A new store each frame, the size of the frame's vertices (and a stride's
  // alignment each), as a streaming buffer is orphaned.
  GLsizeiptr frame_bytes = 0;
  // The extra stride per draw covers the rounding up below, which skips less than one stride each
  // time.
  for (const PlainDraw& p : draws) frame_bytes += static_cast<GLsizeiptr>(p.vertices.size()) + p.stride;
  glBindBuffer(GL_ARRAY_BUFFER, stream_);
  // At least one byte, so that a frame without user vertices still gets a store.
  glBufferData(GL_ARRAY_BUFFER, std::max<GLsizeiptr>(frame_bytes, 1), nullptr, GL_STREAM_DRAW);
  GLintptr at = 0;
  for (const PlainDraw& p : draws) {
    switch (p.kind) {
      case PlainKind::kDraw:
        if (p.stride <= 0) {
          // A pass without vertices: one triangle over its target.
          SetDrawState(p);
          glDrawArrays(p.mode, 0, p.count);
          break;
        }
        // A draw that has a stride but captured no bytes, such as one with count 0, is skipped.
        if (p.vertices.empty()) break;
        SetDrawState(p);
        // glDrawArrays takes its start in whole vertices, so the position is rounded up to a
        // multiple of this draw's own stride: at 100 with stride 24 it becomes 120, and the draw
        // starts at vertex 5.
        at = (at + p.stride - 1) / p.stride * p.stride;
        glBindBuffer(GL_ARRAY_BUFFER, stream_);
        glBufferSubData(GL_ARRAY_BUFFER, at, static_cast<GLsizeiptr>(p.vertices.size()), p.vertices.data());
        glDrawArrays(p.mode, static_cast<GLint>(at / p.stride), p.count);
        // The position only grows within a frame, so an upload never overwrites vertices an
        // earlier draw of the frame may still be reading.
        at += static_cast<GLintptr>(p.vertices.size());
        break;
      case PlainKind::kIndexedDraw:
        SetDrawState(p);
        glDrawElementsBaseVertex(p.mode, p.count, p.index_type, reinterpret_cast<const void*>(p.index_offset),
                                 p.base_vertex);
        break;
      case PlainKind::kClear:
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(p.framebuffer));
        // GL clears obey the scissor test and the write masks, which the draw before may have left
        // narrowed, so the test is switched off and all the masks are opened first.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        // Each buffer kind has its own GL call: depth and stencil together, stencil alone as an
        // integer, and colour or depth alone as floats.
        if (p.clear_buffer == GL_DEPTH_STENCIL) {
          glClearBufferfi(GL_DEPTH_STENCIL, 0, p.clear_values[0], p.clear_stencil);
        } else if (p.clear_buffer == GL_STENCIL) {
          glClearBufferiv(GL_STENCIL, 0, &p.clear_stencil);
        } else {
          glClearBufferfv(p.clear_buffer, 0, p.clear_values);
        }
        break;
      case PlainKind::kCopy: {
        // The indices follow the order ObservedCopyImage stored: source 0-5, destination 6-11,
        // size 12-14.
        const GLint* c = p.copy;
        glCopyImageSubData(static_cast<GLuint>(c[0]), static_cast<GLenum>(c[1]), c[2], c[3], c[4], c[5],
                           static_cast<GLuint>(c[6]), static_cast<GLenum>(c[7]), c[8], c[9], c[10], c[11], c[12], c[13],
                           c[14]);
        break;
      }
      case PlainKind::kBlit:
        // The scissor test would cut a blit as well, and a draw before it may have left the test
        // on.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        Blit(p);
        break;
      case PlainKind::kFlush:
        glFlush();
        break;
    }
  }
}

// Looks the name up in the wrapped context first. For an observed call it keeps that address for
// forwarding and returns the wrapper; any other name gets the address unchanged.
void* DrawReadingContext::ProcAddress(const char* name) {
  void* address = inner_->ProcAddress(name);
  const std::pair<const char*, void*> observed[] = {
      {"glDrawArrays", reinterpret_cast<void*>(&ObservedDrawArrays)},
      {"glDrawElementsBaseVertex", reinterpret_cast<void*>(&ObservedDrawElements)},
      {"glClearBufferfv", reinterpret_cast<void*>(&ObservedClearFv)},
      {"glClearBufferfi", reinterpret_cast<void*>(&ObservedClearFi)},
      {"glClearBufferiv", reinterpret_cast<void*>(&ObservedClearIv)},
      {"glCopyImageSubData", reinterpret_cast<void*>(&ObservedCopyImage)},
      {"glBlitFramebuffer", reinterpret_cast<void*>(&ObservedBlit)},
      {"glFlush", reinterpret_cast<void*>(&ObservedFlush)},
  };
  // Matched with `observed` by position: an entry added to one table needs its partner at the same
  // index in the other, or a wrapper would forward to the wrong GL function.
  void** real[] = {reinterpret_cast<void**>(&g_draw_arrays), reinterpret_cast<void**>(&g_draw_elements),
                   reinterpret_cast<void**>(&g_clear_fv),    reinterpret_cast<void**>(&g_clear_fi),
                   reinterpret_cast<void**>(&g_clear_iv),    reinterpret_cast<void**>(&g_copy_image),
                   reinterpret_cast<void**>(&g_blit),        reinterpret_cast<void**>(&g_flush)};
  for (size_t k = 0; k < std::size(observed); ++k) {
    if (std::strcmp(name, observed[k].first) != 0) continue;
    *real[k] = address;
    return observed[k].second;
  }
  return address;
}

// The list is borrowed and only appended to, so it must outlive the capture, and entries from an
// earlier capture remain unless the caller clears them.
void CapturePlainDraws(std::vector<PlainDraw>* draws) { g_capture = draws; }

RecordedDraw RecordDraw(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) {
  return RecordCall(RecordedDraw::Kind::kVertices, device, {primitive, count, data, stride});
}

RecordedDraw RecordCall(RecordedDraw::Kind kind, uint32_t device, std::array<uint32_t, 4> arguments, float depth,
                        const sdk::gpu::GpuResolveRegion& region) {
  // The whole device record is copied byte for byte, so later changes to the device do not reach
  // the recorded call. `data` is kept as a plain number: nothing it may refer to is copied.
  const auto* record = reinterpret_cast<const uint8_t*>(&sdk::gpu::DeviceRecord(device));
  return {.kind = kind,
          .device = {record, record + sizeof(sdk::gpu::GpuDevice)},
          .primitive = arguments[0],
          .count = arguments[1],
          .data = arguments[2],
          .stride = arguments[3],
          .depth = depth,
          .region = region};
}

void IssueThroughBackend(sdk::gpu::GpuBackend& backend, uint32_t device, const std::vector<RecordedDraw>& draws) {
  using Kind = RecordedDraw::Kind;
  auto& record = sdk::gpu::DeviceRecord(device);
  for (const RecordedDraw& call : draws) {
    // The record is put back before each call, so the back end finds the device as it was when the
    // call was recorded, whatever the calls before it changed.
    std::memcpy(&record, call.device.data(), call.device.size());
    // The arguments in their kind's order (see RecordedDraw).
    const uint32_t a = call.primitive, b = call.count, c = call.data, e = call.stride;
    // The four fields change meaning with the kind: for an indexed draw `b` is the start, `c` the
    // base and `e` the count, while for a clear `a` is the flags, `b` the colour and `c` the
    // stencil.
    switch (call.kind) {
      case Kind::kVertices:
        backend.DrawVertices(device, a, b, c, e);
        break;
      case Kind::kIndexed:
        backend.DrawIndexed(device, a, b, c, e);
        break;
      case Kind::kClear:
        backend.Clear(device, a, b, call.depth, c);
        break;
      case Kind::kClearColourTarget:
        backend.ClearColourTarget(device, a);
        break;
      case Kind::kResolve:
        backend.Resolve(device, a, call.region, b);
        break;
      case Kind::kFinishFrame:
        backend.FinishFrame(device);
        break;
    }
  }
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

double Sum(const std::vector<double>& values) {
  double sum = 0;
  for (const double v : values) sum += v;
  return sum;
}

std::string IssuingComparison(const std::vector<double>& backend_ms, const std::vector<double>& plain_ms,
                              const std::string& pairs) {
  std::vector<double> ratios;
  // Pairs the times turn by turn, up to the shorter list; a ratio above 1 means the back end took
  // longer in that turn.
  for (size_t k = 0; k < backend_ms.size() && k < plain_ms.size(); ++k) ratios.push_back(backend_ms[k] / plain_ms[k]);
  // The averages divide by the number of pairs while the sums run over the whole lists, so the two
  // lists should be of equal length.
  const auto turns = static_cast<double>(ratios.size());
  // The ratio of the sums weighs long turns more than the paired ratios do: back end times 2 and 4
  // against 1 and 4 give 6/5 = 1.20, while the paired ratios are 2 and 1.
  return fmt::format(
      "back end {:.3f} ms, plain GL loop {:.3f} ms, ratio of the sums {:.2f}; {} paired ratios: median {:.2f}, "
      "10th-90th percentile {:.2f}-{:.2f} (goal at most {:.1f})",
      Sum(backend_ms) / turns, Sum(plain_ms) / turns, Sum(backend_ms) / Sum(plain_ms), pairs, Percentile(ratios, 0.5),
      Percentile(ratios, 0.1), Percentile(ratios, 0.9), kIssuingGoalRatio);
}

}  // namespace qvr1::bench
