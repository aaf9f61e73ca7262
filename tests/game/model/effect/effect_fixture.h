// The fixture of the post-effect tests: a constructed renderer over a
// graphics device of the stand-in, its programmes registered, whose table is
// this fixture's copy. The operations that make, bind and sample render
// targets are recorders over target objects of the fixture's own (each with
// a texture description and, for plain textures, texel memory); the
// render-state switches are the renderer's own and reach the device. The
// quad component records every full-screen quad with the state it is drawn
// in: the bound target, the shader, the textures by stage, the pixel
// constants and the blend switch. A primitive group is set up over this
// renderer, with the platform's shared registry as resource component.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/platform/renderer_fixture.h"

namespace qvr1::testing {

// A target the device made.
struct MadeTarget {
  uint32_t object;
  uint32_t kind;
  uint32_t width;
  uint32_t height;
  uint32_t flags;
  uint32_t edram_base;
  bool operator==(const MadeTarget&) const = default;
};

// A device operation the recorders saw: its name and integer arguments (target references as their objects).
struct DeviceCall {
  std::string name;
  std::vector<uint32_t> arguments;
  bool operator==(const DeviceCall&) const = default;
};

// One full-screen quad and the state it was drawn in.
struct QuadPass {
  int32_t shader = -1;                          // pixel shader slot
  uint32_t target = 0;                          // the colour target's object
  uint32_t depth = 0;                           // the depth target's object (0: none)
  std::array<uint32_t, 4> textures{};           // stages 0-3
  std::vector<std::array<float, 4>> constants;  // pixel registers 0-15
  bool blend = false;
  std::vector<std::array<float, 5>> vertices;  // x, y, z, u, v
};

class EffectTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  uint32_t renderer() const { return renderer_; }
  uint32_t group() const { return group_; }
  uint32_t registry() const { return registry_; }
  // The references the device hands out as its current colour and depth targets.
  uint32_t screen() const { return screen_; }
  uint32_t scene_depth() const { return scene_depth_; }
  // The object of a reference.
  static uint32_t ObjectOf(uint32_t ref);
  // The objects of a vector of the shared registry.
  std::vector<uint32_t> Registry(uint32_t which) const;
  // Targets made, calls recorded and quads drawn since the last call of each.
  static std::vector<MadeTarget> TakeMade();
  static std::vector<DeviceCall> TakeCalls();
  static std::vector<QuadPass> TakePasses();
  // Objects whose last reference went.
  static std::vector<uint32_t>& Disposed();
  // The texel bytes of a plain texture the device made.
  static std::vector<uint8_t> Texels(uint32_t object);
  // A target object of the fixture's own with the given size.
  static uint32_t NewTargetRef(uint32_t width, uint32_t height);

  // The display size the device reports.
  static constexpr uint32_t kScreenWidth = 1280;
  static constexpr uint32_t kScreenHeight = 720;

 private:
  uint32_t group_ = 0;
  uint32_t registry_ = 0;
  uint32_t screen_ = 0;
  uint32_t scene_depth_ = 0;
};

}  // namespace qvr1::testing
