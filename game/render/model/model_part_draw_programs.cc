/*
 * Picks a program pair in two steps: a table chooses it from the part's flags and lighting inputs,
 * then the overrides replace it. They are applied in order, so a later override wins over an
 * earlier one.
 */
#include "game/render/model/model_part_draw_programs.h"

#include "game/render/resources/model_mesh.h"

namespace {

int32_t Bit(bool value) { return value ? 1 : 0; }

// The lit vertex program: base + 4W + 2R + V.
int32_t LitVertex(const ModelProgramInputs& in, int32_t base) {
  return base + 4 * Bit(in.light_colours) + 2 * Bit(in.second_light) + Bit(in.region);
}
// The lit pixel program: base + 8W + 4R + 2V + M.
int32_t LitPixel(const ModelProgramInputs& in, int32_t base) {
  // With base 7, W and V set and R and M clear, the sum is 7 + 8 + 2 = 17.
  return base + 8 * Bit(in.light_colours) + 4 * Bit(in.second_light) + 2 * Bit(in.region) + Bit(in.four_lights);
}

ModelProgramPair OneStreamTable(const ModelProgramInputs& in) {
  const int32_t v = Bit(in.region);
  const bool plain = (in.part_flags & kModelPartPlainTexture) != 0;
  if ((in.part_flags & kModelPartColourTerms) != 0) {
    if (plain) {
      if (!in.stage0_in_use) return {14, 45};
      return {in.world_variant ? kModelWorldProgramOneStream : 14, 23};
    }
    // Tested before lighting, so a screen-texture part gets this pair whether it is lit or not.
    if (in.screen_texture) return {15, kModelScreenPixelProgram};
    if (!in.lighting) return {16 + v, in.stage0_in_use ? 5 + v : 27 + v};
    return {LitVertex(in, 18), LitPixel(in, 7)};
  }
  if (!in.lighting) return {16, 27};
  if (!(in.light_colours && in.second_light)) return {LitVertex(in, 18), LitPixel(in, 29)};
  // The vertex number is what LitVertex gives with W and R both set, 18 + 4 + 2 + V. The pixel
  // number leaves W out: 33 is 29 + 4 for R.
  return {24 + v, 33 + 2 * v + Bit(in.four_lights)};
}

ModelProgramPair TwoStreamTable(const ModelProgramInputs& in) {
  const int32_t v = Bit(in.region);
  if (in.stage0_in_use) {
    if ((in.part_flags & kModelPartPlainTexture) != 0) {
      return {in.world_variant ? kModelWorldProgramTwoStreams : 30, 23};
    }
    if (!in.lighting) return {30, 5};
    return {LitVertex(in, 31), LitPixel(in, 7)};
  }
  if (!in.lighting) return {30, 45};
  if (!(in.light_colours && in.second_light)) return {LitVertex(in, 31), LitPixel(in, 29)};
  return {37 + v, in.four_lights ? 34 + 2 * v : 41 + 2 * v};
}

}  // namespace

ModelProgramPair ModelProgramPairOneStream(const ModelProgramInputs& in) {
  ModelProgramPair pair = OneStreamTable(in);
  if (in.override_a) pair = {12, 46};
  if (in.override_b) pair = {13, 49};
  if (in.override_default) pair = {27, kModelDefaultPixelProgram};
  // Changes the pixel program only, so the vertex program from the table or an earlier override
  // stays.
  if (in.override_program) pair.pixel = kModelOverridePixelProgram;
  return pair;
}

ModelProgramPair ModelProgramPairTwoStreams(const ModelProgramInputs& in) {
  ModelProgramPair pair = TwoStreamTable(in);
  if (in.override_a) pair = {29, 46};
  if (in.override_default) pair = {40, kModelDefaultPixelProgram};
  return pair;
}
