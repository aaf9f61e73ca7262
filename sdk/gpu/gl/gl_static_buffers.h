// The host copies of the device's static buffers: vertex buffers (every 32-bit
// word swapped) and index buffers (16-bit indices swapped in halfwords, 32-bit
// in words), uploaded at the first draw that reads them and again whenever the
// record's flush count has grown; and the vertex arrays that read one or two
// of them with a declaration's layout. Entries are keyed by the records' guest
// addresses and dropped when the record is released.
#pragma once

#include <GL/glcorearb.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "sdk/gpu/gl/gl_diagnostic_log.h"
#include "sdk/gpu/gl/gl_functions.h"
#include "sdk/gpu/gl/gl_mappings.h"
#include "sdk/gpu/gl/gl_state.h"

namespace sdk::gpu {

// A stream of a draw as the device record binds it.
struct GlStreamBinding {
  uint32_t buffer = 0;  // the buffer record
  uint32_t offset = 0;  // bytes
  uint32_t stride = 0;
};

// The indices a draw reads, checked against the vertices its streams hold.
struct GlIndexRange {
  GLuint buffer = 0;
  GLenum type = GL_UNSIGNED_SHORT;
  uintptr_t byte_offset = 0;
  uint32_t highest = 0;  // the highest index of the range
};

class GlStaticBuffers {
 public:
  GlStaticBuffers(const GlFunctions& gl, GlStateShadow& state, GlProblemLog& problems)
      : gl_(gl), state_(state), problems_(problems) {}
  ~GlStaticBuffers();

  // The indices [start, start + count) of an index buffer record, uploaded when
  // new; none (logged once) for a record that is not a live index buffer or a
  // range outside it.
  std::optional<GlIndexRange> Indices(uint32_t record, uint32_t start, uint32_t count);
  // The vertices a stream holds from its offset on, each read `extent` bytes
  // from its start; 0 for no live buffer.
  uint32_t VertexCount(const GlStreamBinding& stream, uint32_t extent);
  // The vertex array reading the streams (stream 1 may be empty) with the
  // declaration's layout, the buffers uploaded when new; 0 when stream 0 has
  // no live buffer.
  GLuint VertexArray(uint32_t declaration, const GlVertexLayout& layout, const std::array<GlStreamBinding, 2>& streams);

  // Deletes the host objects of a released record; on the GL thread.
  void Forget(uint32_t object);

 private:
  struct Entry {
    GLuint name = 0;
    uint32_t flushes = 0;
    bool uploaded = false;
    std::vector<uint8_t> host;  // the host-order indices, for the range checks
  };
  using ArrayKey = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
  // The entry of a buffer record of `kind`, its host buffer up to date; null when not live.
  Entry* Current(uint32_t record, bool indices);

  const GlFunctions& gl_;
  GlStateShadow& state_;
  GlProblemLog& problems_;
  std::map<uint32_t, Entry> buffers_;
  std::map<ArrayKey, GLuint> vertex_arrays_;
  std::vector<uint8_t> swapped_;  // a vertex buffer's host-order bytes as uploaded
};

}  // namespace sdk::gpu
