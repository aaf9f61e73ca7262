// The vertex and pixel program pair of a model part: a pure function of the
// part's flags, the render state, the light set-up and the region flag. The
// one-stream path uses input layout 5, the two-stream path layout 6.
#pragma once

#include <cstdint>

inline constexpr int32_t kModelLayoutOneStream = 5;
inline constexpr int32_t kModelLayoutTwoStreams = 6;
inline constexpr int32_t kModelDefaultPixelProgram = -1;
// Program numbers the draw treats specially.
inline constexpr int32_t kModelWorldProgramOneStream = 11;
inline constexpr int32_t kModelWorldProgramTwoStreams = 28;
inline constexpr int32_t kModelScreenPixelProgram = 24;
inline constexpr int32_t kModelOverridePixelProgram = 51;

struct ModelProgramInputs {
  uint32_t part_flags = 0;        // P
  bool world_variant = false;     // Q: draw flags bit 0x40
  bool stage0_in_use = false;     // render state byte +92
  bool screen_texture = false;    // T: the screen-size target is on stage 1
  bool lighting = false;          // L: render state byte +144
  bool light_colours = false;     // W: system work byte +1108
  bool second_light = false;      // R: render state byte +145
  bool region = false;            // V
  bool four_lights = false;       // M: light mode non-zero
  bool override_a = false;        // render state byte +53
  bool override_b = false;        // render state byte +54
  bool override_default = false;  // render state byte +55
  bool override_program = false;  // system work byte +1068
};

struct ModelProgramPair {
  int32_t vertex;
  int32_t pixel;
  bool operator==(const ModelProgramPair&) const = default;
};

ModelProgramPair ModelProgramPairOneStream(const ModelProgramInputs& in);
ModelProgramPair ModelProgramPairTwoStreams(const ModelProgramInputs& in);
