// The fixture of the drawing tests: a constructed renderer over a graphics
// device of the stand-in, its programs registered, the draw scratch area and
// part queues, a view looking down -z (culling by a 90-degree frustum from 1
// to 100), and the model files' pool (game memory pool, system work block,
// loader's pools).
// The renderer's table is this fixture's copy, whose indexed draw records the
// batch drawn (its first range word) with the world matrix and draw state in
// force, and draws nothing; a test may note more of the state at each draw.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/platform/renderer/renderer.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/game/platform/renderer_fixture.h"

namespace qvr1::testing {

struct DrawnPart {
  uint32_t id;     // the batch's first draw range word
  Floats16 world;  // the renderer's world matrix
  uint32_t flag_mask;
  uint32_t fog;  // the fog switch, its colour word and its pair of distances
  uint32_t task_data;
  uint32_t task_param;  // the data parameter the part was queued with
  uint32_t fog_colour;
  float fog_aux_a;
  float fog_aux_b;
  bool light_colour_switch;  // the system work's light-colour and global region switches at the draw
  bool region_global_switch;
  Floats4 global_colour;  // the draw state's global colour and texture scrolls at the draw
  float scroll_u;
  float scroll_v;
  int32_t light_mode;  // the draw context's light mode and its first live light colour (mode 1) at the draw
  Floats4 first_light_colour;
  bool operator==(const DrawnPart&) const = default;
};

// Gives the renderer a table of its own: a copy of its table whose indexed
// draw records the part drawn and draws nothing (the drawing tests' renderer).
void RecordPartDraws(uint32_t renderer);
// The parts the recording renderers drew since the last call.
std::vector<DrawnPart> TakeDrawnParts();
// Called at each recorded part's draw, after it is recorded (none when
// empty), for the state a reader wants that the recorded part does not keep.
void SetAtPartDraw(std::function<void()> at_draw);

// A 4x4 matrix in guest memory as floats, and back.
Floats16 MatrixAt(uint32_t address);
void StoreMatrix(uint32_t address, const Floats16& value);

class ModelDrawTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The parts drawn since the last call.
  std::vector<DrawnPart> TakeDrawn();
  // The ids of the parts drawn since the last call.
  std::vector<uint32_t> TakeDrawnIds();
  // Called at each part's draw, after it is recorded (none when empty), for
  // the state a test reads that the recorded part does not keep.
  static void SetAtDraw(std::function<void()> at_draw) { SetAtPartDraw(std::move(at_draw)); }
  uint32_t work() const { return work_; }
  // A geometry record for the meshes of the test files.
  uint32_t geometry() const { return geometry_; }
  GuestFile& file() { return *file_; }
  static Floats16 Matrix(uint32_t address) { return MatrixAt(address); }
  // Gives the system a vertex builder over the renderer as its primitive
  // buffer, and the renderer a frame arena, for the primitives a test draws
  // beside its models (they reach the device, not the recorded parts);
  // deleted at tear-down.
  void UseVertexBuilder();
  static void Store(uint32_t address, const Floats16& value) { StoreMatrix(address, value); }

  static constexpr uint32_t kQueueCapacity = 128;

 private:
  uint32_t Zeroed(uint32_t size);
  uint32_t work_ = 0;
  uint32_t geometry_ = 0;
  uint32_t builder_ = 0;
  std::optional<ModelFilePool> files_;
  std::optional<GuestFile> file_;
};

}  // namespace qvr1::testing
