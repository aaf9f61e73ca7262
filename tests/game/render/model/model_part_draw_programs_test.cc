/*
 * Checks the one-stream and two-stream program selection against a fixed table of inputs and
 * expected vertex and pixel numbers. Each row builds its inputs from part flags plus an optional
 * setter, and a single loop sends them to the selector the row names and compares both numbers. It
 * needs no GL context, because only the choice of numbers is tested.
 */
#include <gtest/gtest.h>

#include "game/render/model/model_part_draw_programs.h"

namespace {

constexpr uint32_t kTerms = 0x20;
constexpr uint32_t kPlain = 0x2000;

// The name appears only in the failure message, so it should tell the row apart from its
// neighbours.
struct PairCase {
  const char* name;
  ModelProgramInputs in;
  bool two_streams;
  ModelProgramPair expected;
};

// The setter is a plain function pointer, so the lambdas passed in the table must capture nothing.
// It runs after the flags are stored and can therefore overwrite them; null leaves every other
// input at its default.
ModelProgramInputs With(uint32_t flags, void (*set)(ModelProgramInputs&) = nullptr) {
  ModelProgramInputs in;
  in.part_flags = flags;
  if (set != nullptr) set(in);
  return in;
}

// Neighbouring rows often differ in one input, which shows what that input decides. With both
// flags and stage 0 in use, world_variant moves the vertex program from 14 to 11 and leaves pixel
// 23 alone. For one stream, override b beats a, the default override beats b and gives {27, -1},
// and override_program then replaces only the pixel, giving {27, 51}. For two streams the a row
// also sets b and override_program, yet still expects {29, 46}.
const PairCase kCases[] = {
    {"terms plain no stage 0", With(kTerms | kPlain), false, {14, 45}},
    {"terms plain stage 0 world variant",
     With(kTerms | kPlain, [](auto& i) { i.stage0_in_use = i.world_variant = true; }),
     false,
     {11, 23}},
    {"terms plain stage 0", With(kTerms | kPlain, [](auto& i) { i.stage0_in_use = true; }), false, {14, 23}},
    {"screen texture", With(kTerms, [](auto& i) { i.screen_texture = true; }), false, {15, 24}},
    {"terms unlit region", With(kTerms, [](auto& i) { i.region = true; }), false, {17, 28}},
    {"terms unlit stage 0 region", With(kTerms, [](auto& i) { i.region = i.stage0_in_use = true; }), false, {17, 6}},
    {"terms lit all bits",
     With(kTerms, [](auto& i) { i.lighting = i.light_colours = i.second_light = i.region = i.four_lights = true; }),
     false,
     {25, 22}},
    {"no terms unlit", With(0, [](auto& i) { i.region = true; }), false, {16, 27}},
    {"no terms lit second light only",
     With(0, [](auto& i) { i.lighting = i.second_light = i.four_lights = true; }),
     false,
     {20, 34}},
    {"no terms lit W and R",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = true; }),
     false,
     {24, 33}},
    {"no terms lit W and R region four lights",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = i.region = i.four_lights = true; }),
     false,
     {25, 36}},
    {"override a", With(0, [](auto& i) { i.override_a = true; }), false, {12, 46}},
    {"override b beats a", With(0, [](auto& i) { i.override_a = i.override_b = true; }), false, {13, 49}},
    {"default pixel beats b", With(0, [](auto& i) { i.override_b = i.override_default = true; }), false, {27, -1}},
    {"override program sets pixel 51 last",
     With(0, [](auto& i) { i.override_default = i.override_program = true; }),
     false,
     {27, 51}},
    {"two plain world variant",
     With(kPlain, [](auto& i) { i.stage0_in_use = i.world_variant = true; }),
     true,
     {28, 23}},
    {"two stage 0 unlit", With(kTerms, [](auto& i) { i.stage0_in_use = i.screen_texture = true; }), true, {30, 5}},
    {"two stage 0 lit",
     With(0, [](auto& i) { i.stage0_in_use = i.lighting = i.light_colours = i.region = true; }),
     true,
     {36, 17}},
    {"two unlit", With(0), true, {30, 45}},
    {"two lit R only", With(0, [](auto& i) { i.lighting = i.second_light = i.four_lights = true; }), true, {33, 34}},
    {"two lit W and R one light",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = true; }),
     true,
     {37, 41}},
    {"two lit W and R one light region",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = i.region = true; }),
     true,
     {38, 43}},
    {"two lit W and R four lights",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = i.four_lights = true; }),
     true,
     {37, 34}},
    {"two lit W and R four lights region",
     With(0, [](auto& i) { i.lighting = i.light_colours = i.second_light = i.four_lights = i.region = true; }),
     true,
     {38, 36}},
    {"two override a",
     With(0, [](auto& i) { i.override_a = i.override_b = i.override_program = true; }),
     true,
     {29, 46}},
    {"two default pixel", With(0, [](auto& i) { i.override_a = i.override_default = true; }), true, {40, -1}},
};

TEST(ModelPartPrograms, TablesAndOverridesGiveTheProgramPair) {
  for (const PairCase& c : kCases) {
    // The inputs do not say which selector they are for, so the row's flag decides; the same
    // inputs can give different pairs, as no flags and no setter give {30, 45} with two streams.
    const ModelProgramPair got = c.two_streams ? ModelProgramPairTwoStreams(c.in) : ModelProgramPairOneStream(c.in);
    // All rows share this one check, so the message carries the row name and the numbers received.
    // A mismatch does not stop the loop, and later rows still run.
    EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.vertex << ", " << got.pixel << ")";
  }
}

}  // namespace
