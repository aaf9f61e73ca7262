/*
 * Runs one node's timeline: on every third frame it sends out two models along the fighter's
 * facing and then sixteen sprites, all from one reference point. The numbers sit in two constant
 * recipes whose entries pair a byte offset in the spawner's parameter block with the source of its
 * value. The sprites take the one-call path, while the models are filled, given a direction and
 * spawned in separate steps, because the facing is known only at run time. Nothing is kept here
 * between calls; the frame comes from the node.
 */
#include "game/battle/effect_types/timeline_u.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kUPoint = 22;
constexpr int32_t kUPeriod = 3;
// No entry of kUModels covers this field, so FxTimelineU has to write it into the filled block
// itself.
constexpr uint32_t kUDirection = offsetof(FxModelParams, direction);

using S = TimelineSpawner;

// The array's length and type are deduced, so an entry can be added without touching a count, but
// all entries must be of one type. The y and z scales share one image word, and so do their
// speeds, which keeps the two axes equal.
constexpr std::array kUModels = {TlImage(offsetof(FxModelParams, lifetime), 0x8201B790),
                                 TlImage(offsetof(FxModelParams, spin_speed), 0x8201B220),
                                 TlImage(offsetof(FxModelParams, scale.x), 0x8201CB88),
                                 TlImage(offsetof(FxModelParams, scale.y), 0x8201CCE8),
                                 TlImage(offsetof(FxModelParams, scale.z), 0x8201CCE8),
                                 TlImage(offsetof(FxModelParams, scale.w), kTlOne),
                                 TlImage(offsetof(FxModelParams, scale_speed.x), 0x82023FB0),
                                 TlImage(offsetof(FxModelParams, scale_speed.y), 0x82024260),
                                 TlImage(offsetof(FxModelParams, scale_speed.z), 0x82024260),
                                 TlImage(offsetof(FxModelParams, scale_speed.w), kTlOne),
                                 TlImage(offsetof(FxModelParams, colour_a.x), 0x820009FC),
                                 TlImage(offsetof(FxModelParams, colour_a.y), 0x820007D4),
                                 TlImage(offsetof(FxModelParams, colour_a.z), kTlOne),
                                 TlImage(offsetof(FxModelParams, colour_a.w), kTlZero),
                                 TlImage(offsetof(FxModelParams, colour_b.x), kTlZero),
                                 TlImage(offsetof(FxModelParams, colour_b.y), 0x8201CB88),
                                 TlImage(offsetof(FxModelParams, colour_b.z), kTlOne),
                                 TlImage(offsetof(FxModelParams, colour_b.w), kTlZero),
                                 TlImage(offsetof(FxModelParams, life), kTlOne),
                                 TlImage(offsetof(FxModelParams, life_rate), 0x8201D01C),
                                 TlWord(offsetof(FxModelParams, frame), 5),
                                 TlHalf(offsetof(FxModelParams, blend), 1),
                                 TlHalf(offsetof(FxModelParams, flags), 4),
                                 TlPoint(offsetof(FxModelParams, position), kUPoint)};
constexpr TimelineBurst kBurstUModels = {S::kModelsAlong, 2, kUModels};
// Each helper has to match the width of its field: blend is a half and data_param a word. The
// resource comes from the player's set, so the look can differ between players.
constexpr std::array kUSprites = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x82000984),
                                  TlImage(offsetof(FxSpawnAParams, speed), 0x820009FC),
                                  TlImage(offsetof(FxSpawnAParams, acceleration), kTlZero),
                                  TlImage(offsetof(FxSpawnAParams, size), 0x820241B4),
                                  TlImage(offsetof(FxSpawnAParams, size_speed), 0x820009FC),
                                  TlImage(offsetof(FxSpawnAParams, size_accel), kTlZero),
                                  TlImage(offsetof(FxSpawnAParams, colour_a.x), 0x820009FC),
                                  TlImage(offsetof(FxSpawnAParams, colour_a.y), 0x820007D4),
                                  TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, colour_a.w), kTlZero),
                                  TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlZero),
                                  TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201CB88),
                                  TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, colour_b.w), kTlZero),
                                  TlImage(offsetof(FxSpawnAParams, life), kTlOne),
                                  TlImage(offsetof(FxSpawnAParams, life_rate), 0x82024144),
                                  TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                  TlPlayer(offsetof(FxSpawnAParams, data_block), 0),
                                  TlWord(offsetof(FxSpawnAParams, data_param), 0x14400),
                                  TlPoint(offsetof(FxSpawnAParams, origin), kUPoint)};
constexpr TimelineBurst kBurstUSprites = {S::kSprites, 16, kUSprites};

}  // namespace

void FxTimelineU(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  // The empty frame is tested first because *frame may be read only when it holds a value. With a
  // period of 3, frames 6 and 9 go on, while 7 and 8 return before a window is made.
  if (!frame || !TimelineEvery(*frame, kUPeriod)) return;
  // The window needs a name: it then lasts until the function returns and covers both spawns,
  // where an unnamed temporary would be gone at the end of this line.
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  // The fill comes before the direction is written, so nothing it puts in the block can undo the
  // facing.
  TimelineBlockFill(kBurstUModels, at, fighter, 1.0f);
  // +z turned about y by the facing.
  *rex::GuestPtr<Vec4>(at + kUDirection) = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  // The rotation is built in the current matrix, so the caller's matrix is put aside first and
  // brought back before anything is spawned.
  MatrixSaveCurrent(0);
  MatrixLoadRotateY(FxFacingYaw(fighter));
  // Source and destination are the same field, so the unit +z vector is replaced by the facing. A
  // yaw of zero leaves it at +z; a quarter turn lays it along the x axis.
  MatrixTransformVector(at + kUDirection, at + kUDirection);
  MatrixRestoreSaved();
  TimelineSpawnerCall(kBurstUModels, at);
  TimelineBurstSpawn(kBurstUSprites, fighter);
}

REX_FUNC_AT(FxTimelineU, 0x82105258);
