// The graphics stand-in's objects: every object lives in guest memory behind a
// small header {kind, references} and is destroyed by GpuRelease when its last
// reference goes. Shaders keep the address of their microcode, declarations a
// copy of their element array, buffers a block of guest memory of their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::gpu {

enum class GpuKind : uint32_t {
  kPixelShader = 1,
  kVertexShader,
  kVertexDeclaration,
  kIndexBuffer,
  kBuffer,
  kTexture,
  kSurface,
};

struct GpuObjectHeader {
  rex::be<GpuKind> kind;
  rex::be<uint32_t> references;
  rex::be<uint32_t> data;  // memory the object owns (pixels, indices), freed with it; 0 = none
};
REX_CHECK_SIZE(GpuObjectHeader, 12);

struct GpuShader {
  GpuObjectHeader header;
  rex::be<uint32_t> microcode;
  // Set by GpuBindVertexShader: the unit a vertex shader is linked into.
  rex::be<uint32_t> declaration;
  rex::be<uint32_t> strides[6];
  rex::be<uint32_t> pixel_shader;
};

inline constexpr uint32_t kMaxDeclarationElements = 64;
inline constexpr uint8_t kDeclarationEndStream = 0xFF;

struct GpuVertexElement {
  rex::be<uint16_t> stream;
  rex::be<uint16_t> offset;
  rex::be<uint32_t> type;
  uint8_t method;
  uint8_t usage;
  uint8_t usage_index;
  uint8_t padding;
};
REX_CHECK_SIZE(GpuVertexElement, 12);

struct GpuVertexDeclaration {
  GpuObjectHeader header;
  rex::be<uint32_t> element_count;  // without the end marker
  GpuVertexElement elements[kMaxDeclarationElements];
};

inline constexpr uint32_t kIndexFormat16 = 1;
inline constexpr uint32_t kIndexFormat32 = 6;

// Index buffers and plain buffers.
struct GpuBuffer {
  GpuObjectHeader header;
  rex::be<uint32_t> length;
  rex::be<uint32_t> format;   // index format; 0 for plain buffers
  rex::be<uint32_t> flushes;  // times the CPU's writes were handed to the GPU
};

// A new object of `size` bytes with one reference and `data_size` bytes of zeroed
// memory of its own (none for 0), or 0 when there is no memory.
uint32_t GpuAllocateObject(GpuKind kind, uint32_t size, uint32_t data_size = 0);
// Adds one reference.
void GpuAddRef(uint32_t object);
// Drops one reference and destroys the object (and its memory) at zero; returns the references left.
uint32_t GpuRelease(uint32_t object);
// Objects of the stand-in that are alive, for tests and the debug overlay.
uint32_t GpuLiveObjectCount();
// True when `object` is a live object of that kind (not merely a header that looks like one).
bool GpuIsLiveObject(uint32_t object, GpuKind kind);
// The live object of `kind` whose own memory starts at `data`; 0 when there is none.
uint32_t GpuFindObjectByData(GpuKind kind, uint32_t data);

// A shader object over compiled microcode; 0 when there is no microcode.
uint32_t GpuCreatePixelShader(uint32_t microcode);
uint32_t GpuCreateVertexShader(uint32_t microcode);
// Links a vertex shader to its declaration, six stream strides (guest array) and pixel shader (0 = none).
void GpuBindVertexShader(uint32_t vertex_shader, uint32_t flags, uint32_t declaration, uint32_t strides,
                         uint32_t pixel_shader);
// Copies the element array up to its end marker; 0 when it is missing, unterminated or too long.
uint32_t GpuCreateVertexDeclaration(uint32_t elements);

// Index buffer of `length` bytes (format 1: 16-bit, 6: 32-bit); 0 for an empty length or no memory.
uint32_t GpuCreateSmallObjectB(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool);
// Plain lockable buffer.
uint32_t GpuCreateSmallObjectA(uint32_t length, uint32_t usage, uint32_t pool);
// The CPU address of a buffer's data.
uint32_t GpuResourceOpB(uint32_t buffer, uint32_t offset, uint32_t size, uint32_t flags);
uint32_t GpuResourceOpA(uint32_t buffer, uint32_t offset, uint32_t size, uint32_t flags);
void GpuResourceFlush(uint32_t buffer, uint32_t data, uint32_t flags);
void GpuBufferUnlock(uint32_t buffer);

}  // namespace sdk::gpu
