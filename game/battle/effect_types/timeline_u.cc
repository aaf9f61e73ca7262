#include "game/battle/effect_types/timeline_u.h"

#include <array>
#include <optional>

#include "game/battle/effect/fx_aim.h"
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
// The model block's direction (+16).
constexpr uint32_t kUDirection = 16;

using S = TimelineSpawner;

constexpr std::array kUModels = {
    TlImage(32, 0x8201B790), TlImage(36, 0x8201B220), TlImage(48, 0x8201CB88), TlImage(52, 0x8201CCE8),
    TlImage(56, 0x8201CCE8), TlImage(60, kTlOne),     TlImage(64, 0x82023FB0), TlImage(68, 0x82024260),
    TlImage(72, 0x82024260), TlImage(76, kTlOne),     TlImage(80, 0x820009FC), TlImage(84, 0x820007D4),
    TlImage(88, kTlOne),     TlImage(92, kTlZero),    TlImage(96, kTlZero),    TlImage(100, 0x8201CB88),
    TlImage(104, kTlOne),    TlImage(108, kTlZero),   TlImage(112, kTlOne),    TlImage(116, 0x8201D01C),
    TlWord(120, 5),          TlHalf(132, 1),          TlHalf(134, 4),          TlPoint(0, kUPoint)};
constexpr TimelineBurst kBurstUModels = {S::kModelsAlong, 2, kUModels};
constexpr std::array kUSprites = {
    TlImage(16, 0x82000984), TlImage(20, 0x820009FC), TlImage(24, kTlZero),    TlImage(32, 0x820241B4),
    TlImage(36, 0x820009FC), TlImage(40, kTlZero),    TlImage(48, 0x820009FC), TlImage(52, 0x820007D4),
    TlImage(56, kTlOne),     TlImage(60, kTlZero),    TlImage(64, kTlZero),    TlImage(68, 0x8201CB88),
    TlImage(72, kTlOne),     TlImage(76, kTlZero),    TlImage(80, kTlOne),     TlImage(84, 0x82024144),
    TlHalf(88, 1),           TlPlayer(92, 0),         TlWord(96, 0x14400),     TlPoint(0, kUPoint)};
constexpr TimelineBurst kBurstUSprites = {S::kSprites, 16, kUSprites};

}  // namespace

void FxTimelineU(uint32_t node) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (!frame || !TimelineEvery(*frame, kUPeriod)) return;
  const TimelineWindow window(node, TimelineOwner::kNode);
  const uint32_t fighter = TimelineFighter(node);
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  TimelineBlockFill(kBurstUModels, at, fighter, 1.0f);
  // +z turned about y by the facing.
  *rex::GuestPtr<Vec4>(at + kUDirection) = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  MatrixSaveCurrent(0);
  MatrixLoadRotateY(FxFacingYaw(fighter));
  MatrixTransformVector(at + kUDirection, at + kUDirection);
  MatrixRestoreSaved();
  TimelineSpawnerCall(kBurstUModels, at);
  TimelineBurstSpawn(kBurstUSprites, fighter);
}

REX_FUNC_AT(FxTimelineU, 0x82105258);
