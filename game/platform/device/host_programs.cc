#include "game/platform/device/host_programs.h"

#include <string>
#include <vector>

#include "generated/host_programs_glsl.h"
#include "sdk/gpu/gpu_program_library.h"

namespace {

using sdk::gpu::GpuProgramDefinition;
using sdk::gpu::GpuProgramForm;
using sdk::gpu::GpuProgramTable;
namespace glsl = qvr1::programs;

// The family sources with the parts the batch's and the models' programs share put in front.
const std::string& BatchVertex() {
  static const std::string text = std::string(glsl::kSharedVertex) + std::string(glsl::kBatchVertex);
  return text;
}
const std::string& ModelVertex() {
  static const std::string text = std::string(glsl::kSharedVertex) + std::string(glsl::kModelVertex);
  return text;
}
const std::string& BatchPixel() {
  static const std::string text = std::string(glsl::kSharedPixel) + std::string(glsl::kBatchPixel);
  return text;
}
const std::string& ModelPixel() {
  static const std::string text = std::string(glsl::kSharedPixel) + std::string(glsl::kModelPixel);
  return text;
}

// The library: a number drawn as itself, or (`drawn_as`) as the program it falls back to.
std::vector<GpuProgramDefinition> Library() {
  std::vector<GpuProgramDefinition> library;
  const auto add = [&](GpuProgramTable table, uint32_t number, std::string_view source,
                       uint32_t drawn_as) -> GpuProgramDefinition& {
    return library.emplace_back(GpuProgramDefinition{table, number, source, drawn_as});
  };
  const auto vertex = [&](uint32_t number, std::string_view source) {
    add(GpuProgramTable::kVertex, number, source, number);
  };
  const auto pixel = [&](uint32_t number, std::string_view source) {
    add(GpuProgramTable::kPixel, number, source, number);
  };
  for (uint32_t n = 0; n <= 2; ++n) {
    add(GpuProgramTable::kVertex, n, glsl::kScreenVertex, n).form = GpuProgramForm::kScreenCorner;
  }
  for (uint32_t n = 3; n <= 9; ++n) vertex(n, BatchVertex());
  for (uint32_t n = 11; n <= 25; ++n) vertex(n, ModelVertex());
  for (uint32_t n = 27; n <= 40; ++n) {
    if (n != 39) vertex(n, ModelVertex());
  }
  // Never selected: vertex 10 draws as 6, 39 as 30.
  add(GpuProgramTable::kVertex, 10, BatchVertex(), 6);
  add(GpuProgramTable::kVertex, 39, ModelVertex(), 30);
  vertex(41, glsl::kEffectVertex);

  // The copy samples its stage; the depth restores (1, 2) fetch the depth at the pixel.
  add(GpuProgramTable::kPixel, 0, glsl::kScreenPixel, 0).form = GpuProgramForm::kSampledCopy;
  for (uint32_t n = 1; n <= 2; ++n) {
    add(GpuProgramTable::kPixel, n, glsl::kScreenPixel, n).form = GpuProgramForm::kFetchedCopy;
  }
  pixel(3, glsl::kScreenPixel);
  for (uint32_t n = 54; n <= 63; ++n) pixel(n, glsl::kEffectPixel);
  for (uint32_t n : {5u, 23u, 25u, 26u, 27u, 52u, 53u}) pixel(n, BatchPixel());
  for (uint32_t n = 7; n <= 22; ++n) pixel(n, ModelPixel());
  for (uint32_t n = 29; n <= 44; ++n) pixel(n, ModelPixel());
  for (uint32_t n : {6u, 24u, 28u, 46u, 49u, 51u}) pixel(n, ModelPixel());
  // Pixel programs 4, 45, 47, 48 and 50 have no picture of their own: they draw the vertex colour, as 27.
  for (uint32_t n : {4u, 45u, 47u, 48u, 50u}) add(GpuProgramTable::kPixel, n, BatchPixel(), 27);
  return library;
}

}  // namespace

void RegisterHostPrograms() {
  static const std::vector<GpuProgramDefinition> library = Library();
  sdk::gpu::GpuRegisterProgramLibrary(library);
}
