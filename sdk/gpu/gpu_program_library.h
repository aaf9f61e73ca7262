// The host programs a title registers for its numbered shader objects. A
// shader object's microcode is a record {tag, number} (two big-endian words);
// the kind of object (vertex or pixel shader) chooses the table, the tag is not
// read. Each definition is GLSL written against the device's prologue (see
// sdk/gpu/gl/glsl) and is compiled with `#define PROGRAM <drawn_as>` before it,
// so one source serves a family of numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sdk::gpu {

enum class GpuProgramTable { kVertex, kPixel };

// What a program is known to compute, where that lets a back end leave out a
// pass that would write back what its target already holds.
enum class GpuProgramForm {
  kOther,
  // Vertex: the corner at its position (x, y) in pixels of the target while the viewport is off, its texture
  // coordinate passed on unchanged.
  kScreenCorner,
  // Pixel: stage 0 sampled at the texture coordinate, unchanged.
  kSampledCopy,
  // Pixel: stage 0's texel at the pixel moved by p0.xy, unfiltered, its red in every colour channel (alpha 1).
  kFetchedCopy,
};

struct GpuProgramDefinition {
  GpuProgramTable table;
  uint32_t number;
  std::string_view source;
  // The number the source is compiled for: `number` itself, or the program it
  // falls back to (logged once when first drawn).
  uint32_t drawn_as;
  GpuProgramForm form = GpuProgramForm::kOther;
};

// Replaces the registered library (the definitions are copied; the sources must outlive the run).
void GpuRegisterProgramLibrary(std::span<const GpuProgramDefinition> definitions);
// The registered definition of a number, if any.
std::optional<GpuProgramDefinition> GpuFindProgram(GpuProgramTable table, uint32_t number);
// The registered form of a number: kOther for one that is not registered.
GpuProgramForm GpuProgramFormOf(GpuProgramTable table, uint32_t number);
// The number a shader object's microcode record carries.
uint32_t GpuShaderProgramNumber(uint32_t shader);

}  // namespace sdk::gpu
