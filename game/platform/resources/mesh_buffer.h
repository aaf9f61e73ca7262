// Mesh buffers and render resources made from loaded data through the
// renderer's operations; a copy of each new reference goes to the resource
// holder, which keeps the object alive after the preparing code drops its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/resources/shared_ref.h"

struct MeshBufferDesc {
  rex::be<uint32_t> vertex_data;
  rex::be<uint32_t> vertex_size;
  rex::be<uint32_t> vertex_stride;
  rex::be<uint32_t> index_data;
  rex::be<uint32_t> index_size;
  rex::be<uint32_t> index_width;
  rex::be<uint32_t> format;
};
REX_CHECK_SIZE(MeshBufferDesc, 28);

struct MeshBuffer {
  MeshBufferDesc desc;
  SharedRef vertex_buffer;    // +28
  SharedRef index_buffer;     // +36
  SharedRef format_resource;  // +44
};
REX_CHECK_OFFSET(MeshBuffer, vertex_buffer, 28);
REX_CHECK_OFFSET(MeshBuffer, format_resource, 44);
REX_CHECK_SIZE(MeshBuffer, 52);

// On return `out` refers to the new mesh buffer and the holder's vector 0 holds
// a second reference. When the 52 bytes cannot be had, `out` is left empty and
// nothing is added (logged).
uint32_t MeshBufferCreate(uint32_t out, uint32_t holder, uint32_t renderer, uint32_t desc);
// Returns 1 when the three resources were made and filled; a resource the
// renderer does not supply leaves its reference empty and is logged.
uint32_t MeshBufferInit(uint32_t mesh, uint32_t renderer, uint32_t desc);
void MeshBufferDestroy(uint32_t mesh);
// The dispose function of a mesh buffer's control block: destroy, then free.
void MeshBufferDispose(uint32_t mesh);
uint32_t RenderResourceCreate(uint32_t out, uint32_t holder, uint32_t renderer, uint32_t data, uint32_t size,
                              uint32_t extra);
