/*
 * Mirrors guest buffer records in GL and builds the vertex arrays over them. Indices and
 * VertexArray both go through Current, which uploads when the record's flush count differs from
 * the one last seen; VertexCount reads the record alone. A new upload keeps the buffer's GL name,
 * so the vertex arrays built on it stay valid until Forget drops them.
 */
#include "sdk/gpu/gl/gl_static_buffers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

namespace sdk::gpu {

GlStaticBuffers::~GlStaticBuffers() {
  for (auto& [record, entry] : buffers_) gl_.DeleteBuffers(1, &entry.name);
  for (auto& [key, vertex_array] : vertex_arrays_) gl_.DeleteVertexArrays(1, &vertex_array);
}

// The pointer returned leads into a std::map, so it survives later insertions: VertexArray holds
// two at once. Forget of the record ends it.
GlStaticBuffers::Entry* GlStaticBuffers::Current(uint32_t record, bool indices) {
  if (!GpuIsLiveObject(record, indices ? GpuKind::kIndexBuffer : GpuKind::kBuffer)) return nullptr;
  const auto* b = rex::GuestPtr<GpuBuffer>(record);
  Entry& entry = buffers_[record];
  // Taken before the bytes are copied, so a flush counted during the copy still shows as a
  // difference at the next call.
  const uint32_t flushes = b->flushes;
  if (entry.uploaded && entry.flushes == flushes) return &entry;
  const uint32_t length = b->length;
  const std::span<const uint8_t> guest(rex::GuestPtr<uint8_t>(b->header.data), length);
  // The indices stay in their entry; vertices are swapped into storage kept from upload to upload.
  std::vector<uint8_t>& host = indices ? entry.host : swapped_;
  host.resize(length);
  if (indices) {
    SwapIndices(guest, host, b->format == kIndexFormat32);
  } else {
    SwapWords(guest, host);
  }
  const bool made = entry.name == 0;
  if (made) gl_.GenBuffers(1, &entry.name);
  // The copy target leaves the element binding of the vertex array in force alone.
  gl_.BindBuffer(GL_COPY_WRITE_BUFFER, entry.name);
  // A generated name becomes a buffer object only at its first bind, so the label has to follow
  // it.
  if (made) gl_.Label(GL_BUFFER, entry.name, "{} 0x{:08X}", indices ? "index buffer" : "vertex buffer", record);
  gl_.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(host.size()), host.data(), GL_STATIC_DRAW);
  state_.counters().Upload(host.size());
  entry.flushes = flushes;
  entry.uploaded = true;
  return &entry;
}

std::optional<GlIndexRange> GlStaticBuffers::Indices(uint32_t record, uint32_t start, uint32_t count) {
  Entry* entry = Current(record, true);
  if (entry == nullptr) {
    problems_.Error("an indexed draw without a live index buffer is left out");
    return std::nullopt;
  }
  const bool wide = rex::GuestPtr<GpuBuffer>(record)->format == kIndexFormat32;
  const uint64_t size = wide ? 4 : 2;
  // Summed in 64 bits so that a large start and count cannot wrap. Start 6 and count 3 of 16-bit
  // indices need (6 + 3) * 2 = 18 bytes.
  if ((uint64_t{start} + count) * size > entry->host.size()) {
    problems_.Error("an indexed draw of indices {}-{} reads past the {} bytes of index buffer 0x{:08X}; left out",
                    start, uint64_t{start} + count, entry->host.size(), record);
    return std::nullopt;
  }
  GlIndexRange range{.buffer = entry->name,
                     .type = static_cast<GLenum>(wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT),
                     .byte_offset = static_cast<uintptr_t>(start * size)};
  const uint8_t* at = entry->host.data() + range.byte_offset;
  // Reads the host copy, already in host order, at each call; a count of 0 leaves the highest
  // index at 0.
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t index = 0;
    if (wide) {
      std::memcpy(&index, at + 4 * k, 4);
    } else {
      uint16_t half = 0;
      std::memcpy(&half, at + 2 * k, 2);
      index = half;
    }
    range.highest = std::max(range.highest, index);
  }
  return range;
}

uint32_t GlStaticBuffers::VertexCount(const GlStreamBinding& stream, uint32_t extent) {
  if (stream.stride == 0 || !GpuIsLiveObject(stream.buffer, GpuKind::kBuffer)) return 0;
  const uint64_t length = rex::GuestPtr<GpuBuffer>(stream.buffer)->length;
  const uint64_t first_end = uint64_t{stream.offset} + std::max(extent, 1u);
  // The last vertex needs only its extent, not a full stride. With length 44, offset 0, stride 16
  // and extent 12, the first vertex ends at 12 and (44 - 12) / 16 + 1 gives 3; the third ends
  // exactly at 44.
  return first_end > length ? 0 : static_cast<uint32_t>((length - first_end) / stream.stride + 1);
}

GLuint GlStaticBuffers::VertexArray(uint32_t declaration, const GlVertexLayout& layout,
                                    const std::array<GlStreamBinding, 2>& streams) {
  std::array<const Entry*, 2> entries{};
  for (size_t s = 0; s < streams.size(); ++s) {
    // Runs before the cache lookup, so changed vertices are uploaded even when the vertex array
    // exists already.
    if (streams[s].buffer != 0) entries[s] = Current(streams[s].buffer, false);
  }
  if (entries[0] == nullptr) return 0;
  // The layout is not part of the key: one declaration must stand for one layout.
  const ArrayKey key{declaration,       streams[0].buffer, streams[0].offset, streams[0].stride,
                     streams[1].buffer, streams[1].offset, streams[1].stride};
  GLuint& vertex_array = vertex_arrays_[key];
  if (vertex_array != 0) return vertex_array;
  gl_.GenVertexArrays(1, &vertex_array);
  state_.BindVertexArray(vertex_array);
  gl_.Label(GL_VERTEX_ARRAY, vertex_array, "streams 0x{:08X}, 0x{:08X} of declaration 0x{:08X}", streams[0].buffer,
            streams[1].buffer, declaration);
  for (const GlAttribute& a : layout.attributes) {
    // An attribute without a live stream stays disabled, and the shader then reads GL's current
    // value for it.
    if (a.stream >= streams.size() || entries[a.stream] == nullptr) continue;
    const GlStreamBinding& stream = streams[a.stream];
    // The attribute pointer call records whichever buffer is bound to GL_ARRAY_BUFFER at that
    // moment, so the bind comes first.
    gl_.BindBuffer(GL_ARRAY_BUFFER, entries[a.stream]->name);
    gl_.EnableVertexAttribArray(a.location);
    const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(stream.offset + a.offset));
    const auto stride = static_cast<GLsizei>(stream.stride);
    if (a.integer) {
      gl_.VertexAttribIPointer(a.location, a.size, a.type, stride, offset);
    } else {
      gl_.VertexAttribPointer(a.location, a.size, a.type, a.normalised ? GL_TRUE : GL_FALSE, stride, offset);
    }
  }
  return vertex_array;
}

void GlStaticBuffers::Forget(uint32_t object) {
  auto found = buffers_.find(object);
  if (found != buffers_.end()) {
    gl_.DeleteBuffers(1, &found->second.name);
    buffers_.erase(found);
  }
  for (auto it = vertex_arrays_.begin(); it != vertex_arrays_.end();) {
    const ArrayKey& key = it->first;
    // The object may be the declaration (field 0) or either stream's buffer (fields 1 and 4).
    if (std::get<0>(key) != object && std::get<1>(key) != object && std::get<4>(key) != object) {
      ++it;
      continue;
    }
    // Deleting a bound vertex array resets GL's binding to 0 behind the shadow, which would then
    // skip binding a new array given the same name.
    state_.BindVertexArray(0);
    gl_.DeleteVertexArrays(1, &it->second);
    it = vertex_arrays_.erase(it);
  }
}

}  // namespace sdk::gpu
