#include "game/battle/effect_types/fx_routine_h.h"

#include <array>
#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/steps/step_watch.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

constexpr uint32_t kRoutineHPoint = 19;
constexpr uint32_t kRoutineHBlockBytes = 128;
// The anchored sprite's node life, the screen centre's share of the display width, and where the sides go.
constexpr uint32_t kRoutineHLife = 0x8201D524;
constexpr uint32_t kRoutineHCentre = 0x820007D4;
constexpr uint32_t kRoutineHSideA = 96;
constexpr uint32_t kRoutineHSideB = 104;

using S = TimelineSpawner;

constexpr std::array kRoutineHSprite = {TlPoint(16, kRoutineHPoint), TlImage(32, kTlZero),    TlImage(36, 0x8201B260),
                                        TlImage(40, 0x82024144),     TlImage(48, 0x82000A00), TlImage(52, 0x82000A00),
                                        TlImage(56, 0x82000A00),     TlImage(64, 0x82000978), TlImage(68, 0x82000978),
                                        TlImage(72, 0x82000978),     TlImage(80, 0x820007D0), TlImage(84, 0x820240F0),
                                        TlImage(100, kTlZero),       TlImage(108, kTlOne),    TlPlayer(112, 0),
                                        TlWord(116, 0x12800),        TlHalf(124, 1),          TlHalf(126, 1)};

constexpr std::array kRoutineH1 = {TlImage(16, 0x8202418C), TlImage(20, 0x82024188), TlImage(24, 0x82024148),
                                   TlImage(28, 0x82024184), TlImage(32, 0x8201C588), TlImage(48, kTlZero),
                                   TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, kTlZero),
                                   TlImage(68, 0x8201CB88), TlImage(72, 0x8201B1EC), TlImage(80, 0x82024180),
                                   TlImage(84, 0x82023EFC), TlHalf(88, 1),           TlHalf(90, 5),
                                   TlPlayer(92, 1),         TlWord(96, 0x12810),     TlPoint(0, kRoutineHPoint)};
constexpr std::array kRoutineH2 = {TlImage(16, 0x8201E8AC), TlImage(20, 0x820007D0), TlImage(24, 0x82024148),
                                   TlImage(28, 0x8201D8E0), TlImage(32, 0x8201B6D4), TlImage(48, kTlZero),
                                   TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, kTlZero),
                                   TlImage(68, 0x820009FC), TlImage(72, 0x8201B1EC), TlImage(80, 0x82024180),
                                   TlImage(84, 0x8202417C), TlHalf(88, 1),           TlHalf(90, 5),
                                   TlPlayer(92, 1),         TlWord(96, 0x12810),     TlPoint(0, kRoutineHPoint)};
constexpr std::array kRoutineH3 = {TlImage(16, 0x8201E8AC),
                                   TlImage(20, 0x820007D0),
                                   TlImage(24, 0x82024148),
                                   TlImage(28, 0x8201D8E0),
                                   TlImage(32, 0x8201B6D4),
                                   TlImage(36, 0x82000A04),
                                   TlImage(48, kTlZero),
                                   TlImage(52, kTlZero),
                                   TlImage(56, kTlZero),
                                   TlImage(64, 0x820007D4),
                                   TlImage(68, 0x82000A04),
                                   TlImage(72, kTlZero),
                                   TlImage(80, 0x82024180),
                                   TlImage(84, 0x820240F0),
                                   TlHalf(88, 2),
                                   TlHalf(90, 5),
                                   TlPlayer(92, 1),
                                   TlWord(96, 0x12810),
                                   TlPoint(0, kRoutineHPoint)};
constexpr std::array<TimelineBurst, 3> kRoutineHBursts = {{
    {S::kSprites, 10, kRoutineH1},
    {S::kSprites, 10, kRoutineH2},
    {S::kSprites, 8, kRoutineH3},
}};

// How far left of the screen's centre a view-space point is drawn.
float LeftOfCentre(const Vec4& view) {
  const ViewParams& v = *gViewCurrent;
  const float x = view.x / view.z * v.projection_scale * v.extent_x;
  return fx::FxImageFloat(kRoutineHCentre) * *gFrameDisplayWidth - x;
}

void AnchoredSpriteStep(uint32_t fighter) {
  rex::GuestLocal<std::array<uint8_t, kRoutineHBlockBytes>> block;
  const uint32_t at = block.address();
  std::memset(block->data(), 0, kRoutineHBlockBytes);
  TimelineRowsWrite(kRoutineHSprite, at, fighter);
  const FighterWork& f = FxFighterAt(fighter);
  rex::GuestLocal<std::array<Vec4, 2>> points;
  (*points)[0] = f.ref_points[1];
  (*points)[1] = FxFighterAt(f.opponent).ref_points[1];
  const uint32_t own = rex::GuestAddressOf(&(*points)[0]);
  const uint32_t opp = rex::GuestAddressOf(&(*points)[1]);
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixTransformPoint(own, own);
  MatrixTransformPoint(opp, opp);
  MatrixRestoreSaved();
  // Level, or a distance that is not a number, takes the second setting.
  const bool own_right = LeftOfCentre((*points)[0]) < LeftOfCentre((*points)[1]);
  rex::Store<uint32_t>(at + kRoutineHSideA, rex::Load<uint32_t>(own_right ? kTlZero : kTlOne));
  rex::Store<uint32_t>(at + kRoutineHSideB, rex::Load<uint32_t>(own_right ? kTlOne : kTlZero));
  QVR1_STEP(FxSpawnG, 0u, at, fx::FxImageFloat(kRoutineHLife));
}

}  // namespace

void FxTimelineHelperH(uint32_t fighter, uint32_t /*unused*/, int32_t step) {
  if (step == 0) {
    AnchoredSpriteStep(fighter);
  } else if (step == 1) {
    for (const TimelineBurst& burst : kRoutineHBursts) TimelineBurstSpawn(burst, fighter);
  }
}

REX_FUNC_AT(FxTimelineHelperH, 0x820FF7C0);
