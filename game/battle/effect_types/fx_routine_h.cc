/*
 * Spawns a two-step effect from constant row tables: one anchored sprite on the first step, three
 * sprite bursts on the second. A table row names a field offset in a spawn block and the source of
 * its value, and the timeline helpers resolve the rows against the fighter when the step runs. The
 * sprite's left and right texture sides depend on where the two fighters appear on screen, so they
 * are worked out in code and stored beside the rows. Nothing is kept between calls, so neither
 * step relies on the other having run.
 */
#include "game/battle/effect_types/fx_routine_h.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

// The sprite and the three bursts all take their place from this one point, so changing it moves
// the whole effect together.
constexpr uint32_t kRoutineHPoint = 19;
// The anchored sprite's node life, the screen centre's share of the display width, and where the sides go.
constexpr uint32_t kRoutineHLife = 0x8201D524;
constexpr uint32_t kRoutineHCentre = 0x820007D4;
// The x and z of the texture rectangle are its two horizontal sides. Storing 0 and 1 shows the
// image one way round, 1 and 0 shows it mirrored; y and w are fixed in the table, so the image is
// never turned upside down.
constexpr uint32_t kRoutineHSideA = offsetof(FxSpawnGBlock, texture_rect.x);
constexpr uint32_t kRoutineHSideB = offsetof(FxSpawnGBlock, texture_rect.z);

using S = TimelineSpawner;

// No row here writes texture_rect.x or texture_rect.z; AnchoredSpriteStep stores those two itself.
// The offsets are all different, so the order of the rows has no effect on the result. The size
// begins at zero and is opened up by its speed and acceleration.
constexpr std::array kRoutineHSprite = {TlPoint(offsetof(FxSpawnGBlock, fixed_point), kRoutineHPoint),
                                        TlImage(offsetof(FxSpawnGBlock, size), kTlZero),
                                        TlImage(offsetof(FxSpawnGBlock, size_speed), 0x8201B260),
                                        TlImage(offsetof(FxSpawnGBlock, size_accel), 0x82024144),
                                        TlImage(offsetof(FxSpawnGBlock, colour_a.x), 0x82000A00),
                                        TlImage(offsetof(FxSpawnGBlock, colour_a.y), 0x82000A00),
                                        TlImage(offsetof(FxSpawnGBlock, colour_a.z), 0x82000A00),
                                        TlImage(offsetof(FxSpawnGBlock, colour_b.x), 0x82000978),
                                        TlImage(offsetof(FxSpawnGBlock, colour_b.y), 0x82000978),
                                        TlImage(offsetof(FxSpawnGBlock, colour_b.z), 0x82000978),
                                        TlImage(offsetof(FxSpawnGBlock, life), 0x820007D0),
                                        TlImage(offsetof(FxSpawnGBlock, life_rate), 0x820240F0),
                                        TlImage(offsetof(FxSpawnGBlock, texture_rect.y), kTlZero),
                                        TlImage(offsetof(FxSpawnGBlock, texture_rect.w), kTlOne),
                                        TlPlayer(offsetof(FxSpawnGBlock, data_block), 0),
                                        TlWord(offsetof(FxSpawnGBlock, data_param), 0x12800),
                                        TlHalf(offsetof(FxSpawnGBlock, blend), 1),
                                        TlHalf(offsetof(FxSpawnGBlock, flags), 1)};

// The first colour is black and the second has no red, so these sprites take on green and blue.
// The picture comes from entry 1 of the player's row, as in the other two bursts, which ties the
// step to a real fighter.
constexpr std::array kRoutineH1 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8202418C),
                                   TlImage(offsetof(FxSpawnAParams, speed), 0x82024188),
                                   TlImage(offsetof(FxSpawnAParams, acceleration), 0x82024148),
                                   TlImage(offsetof(FxSpawnAParams, gravity), 0x82024184),
                                   TlImage(offsetof(FxSpawnAParams, size), 0x8201C588),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x8201CB88),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201B1EC),
                                   TlImage(offsetof(FxSpawnAParams, life), 0x82024180),
                                   TlImage(offsetof(FxSpawnAParams, life_rate), 0x82023EFC),
                                   TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                   TlHalf(offsetof(FxSpawnAParams, flags), 5),
                                   TlPlayer(offsetof(FxSpawnAParams, data_block), 1),
                                   TlWord(offsetof(FxSpawnAParams, data_param), 0x12810),
                                   TlPoint(offsetof(FxSpawnAParams, origin), kRoutineHPoint)};
// This burst shares its acceleration, starting alpha, blend, flags and resource with the first.
// What sets it apart is the lifetime, speed, gravity, size, amount of green and fade rate.
constexpr std::array kRoutineH2 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201E8AC),
                                   TlImage(offsetof(FxSpawnAParams, speed), 0x820007D0),
                                   TlImage(offsetof(FxSpawnAParams, acceleration), 0x82024148),
                                   TlImage(offsetof(FxSpawnAParams, gravity), 0x8201D8E0),
                                   TlImage(offsetof(FxSpawnAParams, size), 0x8201B6D4),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.x), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x820009FC),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.z), 0x8201B1EC),
                                   TlImage(offsetof(FxSpawnAParams, life), 0x82024180),
                                   TlImage(offsetof(FxSpawnAParams, life_rate), 0x8202417C),
                                   TlHalf(offsetof(FxSpawnAParams, blend), 1),
                                   TlHalf(offsetof(FxSpawnAParams, flags), 5),
                                   TlPlayer(offsetof(FxSpawnAParams, data_block), 1),
                                   TlWord(offsetof(FxSpawnAParams, data_param), 0x12810),
                                   TlPoint(offsetof(FxSpawnAParams, origin), kRoutineHPoint)};
// The motion and starting size are those of the second burst, with a size speed added. The second
// colour is made of red and green with no blue, and the blend is 2 where the other two use 1.
constexpr std::array kRoutineH3 = {TlImage(offsetof(FxSpawnAParams, lifetime), 0x8201E8AC),
                                   TlImage(offsetof(FxSpawnAParams, speed), 0x820007D0),
                                   TlImage(offsetof(FxSpawnAParams, acceleration), 0x82024148),
                                   TlImage(offsetof(FxSpawnAParams, gravity), 0x8201D8E0),
                                   TlImage(offsetof(FxSpawnAParams, size), 0x8201B6D4),
                                   TlImage(offsetof(FxSpawnAParams, size_speed), 0x82000A04),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.x), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.y), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_a.z), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.x), 0x820007D4),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.y), 0x82000A04),
                                   TlImage(offsetof(FxSpawnAParams, colour_b.z), kTlZero),
                                   TlImage(offsetof(FxSpawnAParams, life), 0x82024180),
                                   TlImage(offsetof(FxSpawnAParams, life_rate), 0x820240F0),
                                   TlHalf(offsetof(FxSpawnAParams, blend), 2),
                                   TlHalf(offsetof(FxSpawnAParams, flags), 5),
                                   TlPlayer(offsetof(FxSpawnAParams, data_block), 1),
                                   TlWord(offsetof(FxSpawnAParams, data_param), 0x12810),
                                   TlPoint(offsetof(FxSpawnAParams, origin), kRoutineHPoint)};
// The counts add up to 28 sprites for one call of step 1: 10, 10 and 8.
constexpr std::array<TimelineBurst, 3> kRoutineHBursts = {{
    {S::kSprites, 10, kRoutineH1},
    {S::kSprites, 10, kRoutineH2},
    {S::kSprites, 8, kRoutineH3},
}};

// How far left of the screen's centre a view-space point is drawn.
float LeftOfCentre(const Vec4& view) {
  const ViewParams& v = *gViewCurrent;
  // The perspective divide: the same sideways offset counts for less the farther away it is. With
  // equal scale and extent, x 2 at depth 4 and x 1 at depth 2 land on the same place. A depth of 0
  // is not caught here and gives an infinity or a value that is not a number.
  const float x = view.x / view.z * v.projection_scale * v.extent_x;
  // A point projected 100 to the right gives the centre minus 100, one 100 to the left gives the
  // centre plus 100, so the smaller result is the one farther right. Nothing is clamped, and a
  // point off the screen still gets a usable number.
  return fx::FxImageFloat(kRoutineHCentre) * *gFrameDisplayWidth - x;
}

void AnchoredSpriteStep(uint32_t fighter) {
  // The block is plain bytes in guest memory because the rows address it by offset and the spawner
  // takes a guest address.
  rex::GuestLocal<std::array<uint8_t, sizeof(FxSpawnGBlock)>> block;
  const uint32_t at = block.address();
  // The clearing has to come before the rows and the side values. Fields without a row, such as
  // the fourth component of both colours, keep this zero.
  std::memset(block->data(), 0, sizeof(FxSpawnGBlock));
  TimelineRowsWrite(kRoutineHSprite, at, fighter);
  const FighterWork& f = FxFighterAt(fighter);
  // The points are copied because the transform below writes its result over its input, and the
  // fighters' own reference points must not be changed. The opponent is looked up without a test,
  // so the fighter must have a valid one.
  rex::GuestLocal<std::array<Vec4, 2>> points;
  (*points)[0] = f.ref_points[1];
  (*points)[1] = FxFighterAt(f.opponent).ref_points[1];
  const uint32_t own = rex::GuestAddressOf(&(*points)[0]);
  const uint32_t opp = rex::GuestAddressOf(&(*points)[1]);
  // The view matrix is current just for these two transforms, which turn both points into view
  // space for LeftOfCentre. The restore gives the caller back its own matrix.
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixTransformPoint(own, own);
  MatrixTransformPoint(opp, opp);
  MatrixRestoreSaved();
  // Level, or a distance that is not a number, takes the second setting.
  const bool own_right = LeftOfCentre((*points)[0]) < LeftOfCentre((*points)[1]);
  // With the fighter projected at 80 and the opponent at -40, the centre minus 80 is less than the
  // centre plus 40, so the sides are 0 and 1; with the two swapped they are 1 and 0. The image
  // floats are moved as whole words, so their bits arrive unchanged.
  rex::Store<uint32_t>(at + kRoutineHSideA, rex::Load<uint32_t>(own_right ? kTlZero : kTlOne));
  rex::Store<uint32_t>(at + kRoutineHSideB, rex::Load<uint32_t>(own_right ? kTlOne : kTlZero));
  // The node's life is passed as an argument of its own; the life row in the block is a different
  // value.
  FxSpawnG(0u, at, fx::FxImageFloat(kRoutineHLife));
}

}  // namespace

void FxTimelineHelperH(uint32_t fighter, uint32_t /*unused*/, int32_t step) {
  if (step == 0) {
    AnchoredSpriteStep(fighter);
  } else if (step == 1) {
    // The bursts spawn in table order within this one call. No record is kept of having done so,
    // so a caller that passes step 1 twice gets them twice.
    for (const TimelineBurst& burst : kRoutineHBursts) TimelineBurstSpawn(burst, fighter);
  }
}

REX_FUNC_AT(FxTimelineHelperH, 0x820FF7C0);
