#include "game/platform/device/host_programs.h"

#include <array>

#include "generated/host_programs_glsl.h"
#include "sdk/gpu/gpu_program_library.h"

namespace {

using sdk::gpu::GpuProgramDefinition;
using sdk::gpu::GpuProgramTable;
namespace glsl = qvr1::programs;

constexpr GpuProgramDefinition HostVertexProgram(uint32_t number, std::string_view source) {
  return {GpuProgramTable::kVertex, number, source, number};
}
constexpr GpuProgramDefinition HostPixelProgram(uint32_t number, std::string_view source, uint32_t drawn_as) {
  return {GpuProgramTable::kPixel, number, source, drawn_as};
}
constexpr GpuProgramDefinition HostPixelProgram(uint32_t number, std::string_view source) {
  return HostPixelProgram(number, source, number);
}

// Pixel programs 4 and 45 have no picture of their own: they draw the vertex colour, as 27.
constexpr std::array kHostProgramLibrary = {
    HostVertexProgram(0, glsl::kScreenVertex),   HostVertexProgram(1, glsl::kScreenVertex),
    HostVertexProgram(2, glsl::kScreenVertex),   HostVertexProgram(3, glsl::kBatchVertex),
    HostVertexProgram(4, glsl::kBatchVertex),    HostVertexProgram(5, glsl::kBatchVertex),
    HostVertexProgram(6, glsl::kBatchVertex),    HostVertexProgram(7, glsl::kBatchVertex),
    HostVertexProgram(8, glsl::kBatchVertex),    HostVertexProgram(9, glsl::kBatchVertex),
    HostPixelProgram(0, glsl::kScreenPixel),     HostPixelProgram(1, glsl::kScreenPixel),
    HostPixelProgram(2, glsl::kScreenPixel),     HostPixelProgram(3, glsl::kScreenPixel),
    HostPixelProgram(4, glsl::kBatchPixel, 27),  HostPixelProgram(5, glsl::kBatchPixel),
    HostPixelProgram(23, glsl::kBatchPixel),     HostPixelProgram(25, glsl::kBatchPixel),
    HostPixelProgram(26, glsl::kBatchPixel),     HostPixelProgram(27, glsl::kBatchPixel),
    HostPixelProgram(45, glsl::kBatchPixel, 27), HostPixelProgram(52, glsl::kBatchPixel),
    HostPixelProgram(53, glsl::kBatchPixel),
};

}  // namespace

void RegisterHostPrograms() { sdk::gpu::GpuRegisterProgramLibrary(kHostProgramLibrary); }
