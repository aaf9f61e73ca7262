/*
 * Computes the event camera's eye, target and view angle for one frame of the requested mode. The
 * modes share two selectors, a parameter block and the event timer; a timer of exactly 0 marks the
 * first frame, on which a mode snaps to its pose or resolves its points. Anchored turns a selector
 * and an offset into a world point, BattleFxCameraCollide pulls an eye up to a nearby wall, and
 * SetTarget and SetEye write the record.
 */
#include "game/battle/battle_camera/battle_fx_event_modes.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_camera/camera_values.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleFxEventModeTable, gBattleFxEventModes);

namespace {

constexpr int32_t kEventRecord = 0;
// The anchors of a selector: a fighter's point 0 turned by its facing, the fighters' midpoint, the origin.
constexpr int16_t kAnchorMidpoint = 2;
constexpr int16_t kAnchorOrigin = 3;
constexpr int32_t kOrbitLowPoint = 0;
constexpr int32_t kFocusPoint = 19;

// One stage hit record: its point and the surface's normal.
struct StageHit {
  Vec4 point;   // +0
  Vec4 normal;  // +16
  uint8_t unused_32[64];
};
REX_CHECK_SIZE(StageHit, 96);

// Laid over the work's fx_params. The two vectors change meaning with the mode: place and track
// read them as offsets from the selectors' anchors, swing reads both as eye offsets (start and
// end), and glide overwrites them with world points on its first frame.
struct EventParams {
  Vec4 eye;                 // +0
  Vec4 target;              // +16
  rex::be<float> duration;  // +32
  rex::be<float> rate;      // +36
};

CameraRecord& EventCamera() {
  return *rex::GuestPtr<CameraRecord>(rex::GuestAddressOf(BattleFxWork().camera_records[kEventRecord]));
}
EventParams& Params() { return *rex::GuestPtr<EventParams>(rex::GuestAddressOf(BattleFxWork().fx_params)); }
int16_t SelectorA() { return BattleFxWork().fx_request[2]; }
int16_t SelectorB() { return BattleFxWork().fx_request[3]; }
float EventTime() { return BattleFxWork().event_timer; }
// The exact comparison works because BattleFxEventStep advances the timer after the mode returns,
// so the answer cannot change within one mode call.
bool FirstFrame() { return EventTime() == 0.0f; }
uint32_t FighterAddress(int32_t i) { return rex::GuestAddressOf(&BattleFxWork().fighters[i]); }
bool FighterSlot(int32_t i) { return i == 0 || i == 1; }

// A selector the mode cannot use is refused, logged on the event's first frame.
bool Refused(const char* mode, int32_t selector) {
  // A refused mode is called again every frame, so logging without this test would repeat the
  // message for the whole event.
  if (FirstFrame())
    BattleLog().error("battle camera: {} has no anchor for selector {}; the camera stays", mode, selector);
  // The constant true lets PlaceEye log and return false in one expression.
  return true;
}

void SetEye(const Vec4& eye) {
  EventCamera().eye = eye;
  EventCamera().flags = EventCamera().flags | kCameraOrientationStale;
}
void SetTarget(const Vec4& target) {
  EventCamera().target = target;
  EventCamera().flags = EventCamera().flags | kCameraOrientationStale;
}

// `offset` turned about the vertical axis by fighter i's facing.
void Turned(uint32_t out, uint32_t offset, int32_t i) {
  // Only the low 16 bits count, read as signed: a facing word of 0x0001C000 gives 0xC000, which is
  // -16384.
  const int16_t facing = static_cast<int16_t>(uint32_t{BattleFxWork().fighters[i].facing} & 0xFFFFu);
  // Starting from the identity keeps whatever matrix is current out of the turn; the pop brings
  // that matrix back.
  MatrixPush(gMatrixIdentity.address());
  MatrixRotateY(static_cast<float>(facing) * BattleFxImageFloat(kFacingToRadiansAddress));
  MatrixTransformVector(out, offset);
  MatrixPop(1);
}

// The point selector s gives `offset`; false for a selector outside 0..3.
bool Anchored(uint32_t out, int16_t s, uint32_t offset) {
  rex::GuestLocal<Vec4> base;
  rex::GuestLocal<Vec4> moved;
  // Only a fighter's offset turns with its facing. Offsets from the midpoint or the origin stay in
  // world axes.
  if (FighterSlot(s)) {
    FighterGetRefPoint(base.address(), FighterAddress(s), 0);
    Turned(moved.address(), offset, s);
  } else if (s == kAnchorMidpoint) {
    rex::GuestLocal<Vec4> other;
    FighterGetRefPoint(base.address(), FighterAddress(0), 0);
    FighterGetRefPoint(other.address(), FighterAddress(1), 0);
    VecLerp(base.address(), base.address(), other.address(), BattleFxImageFloat(kMidpointAddress));
    *moved = *rex::GuestPtr<Vec4>(offset);
  } else if (s == kAnchorOrigin) {
    *base = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    *moved = *rex::GuestPtr<Vec4>(offset);
  } else {
    // `out` is left unwritten here, so callers must test the result before using the point.
    return false;
  }
  VecAddTo(out, base.address(), moved.address());
  return true;
}

// The eye and target both placed from their anchors, the eye kept in front of the stage.
bool PlaceEye(const char* mode, uint32_t target) {
  rex::GuestLocal<Vec4> eye;
  if (!Anchored(eye.address(), SelectorB(), rex::GuestAddressOf(&Params().eye))) return !Refused(mode, SelectorB());
  // The test runs from the target outwards, so the eye stops on the target's side of the wall.
  // Input and output may be the same vector, because the function writes `out` last.
  BattleFxCameraCollide(eye.address(), target, eye.address());
  SetEye(*eye);
  EventCamera().view_angle = BattleFxImageFloat(kDefaultViewAngleAddress);
  return true;
}

}  // namespace

BattleFxEventModeTable& BattleFxEventModes() {
  // The order here is the mode number in the request: glide is 3 and swing is 4, although the
  // header declares swing first. Reordering would change what existing requests do.
  rex::FillOperationTable<&BattleFxEventOrbit, &BattleFxEventPlace, &BattleFxEventTrack, &BattleFxEventGlide,
                          &BattleFxEventSwing, &BattleFxEventHold>(gBattleFxEventModes);
  return *gBattleFxEventModes;
}

void BattleFxCameraCollide(uint32_t out, uint32_t from, uint32_t to) {
  const int32_t hits = CallSceneModule<kModuleEffectPartsUpdateC>(from, to);
  const uint32_t buffer = rex::Load<uint32_t>(kStageHitsWordAddress);
  if (hits > 0 && buffer != 0u) {
    const uint32_t first = rex::GuestAddressOf(&rex::GuestPtr<StageHit>(buffer)->point);
    // The limit is compared with a squared distance, so a limit of 4 would mean 2 units. A wall
    // further than that from `to` is ignored and the eye stays where it was asked for.
    if (VecDistanceSq(first, to) < BattleFxImageFloat(kCollideNearAddress)) {
      *rex::GuestPtr<Vec4>(out) = *rex::GuestPtr<Vec4>(first);
      return;
    }
  }
  *rex::GuestPtr<Vec4>(out) = *rex::GuestPtr<Vec4>(to);
}

void BattleFxEventOrbit() {
  const int16_t a = SelectorA();
  // Any selector other than 0 or 1 falls back to fighter 0, where the track and swing modes would
  // refuse or use another anchor.
  const int32_t k = FighterSlot(a) ? a : 0;
  // This one linear ramp drives three things: the look point's move from the focus point to the
  // low point, the eye's climb and the widening view angle.
  const float rt = BattleFxImageFloat(kOrbitRateAddress) * EventTime();
  rex::GuestLocal<Vec4> look;
  rex::GuestLocal<Vec4> low;
  FighterGetRefPoint(look.address(), FighterAddress(k), kFocusPoint);
  FighterGetRefPoint(low.address(), FighterAddress(k), kOrbitLowPoint);
  VecLerp(look.address(), look.address(), low.address(), rt);
  look->y = look->y - BattleFxImageFloat(kOrbitLookDropAddress);
  // On the first frame the stored target still belongs to the previous shot, so blending starts
  // only on the second.
  if (!FirstFrame()) {
    VecLerp(look.address(), rex::GuestAddressOf(&EventCamera().target), look.address(),
            BattleFxImageFloat(kOrbitTargetBlendAddress));
  }
  SetTarget(*look);
  const FighterWork& f = BattleFxWork().fighters[k];
  rex::GuestLocal<Vec4> d;
  // d points from the opponent to fighter k. Crossing up with it gives the horizontal
  // perpendicular: d = (1, 0, 0) yields side = (0, 0, -1).
  VecSubTo(d.address(), rex::GuestAddressOf(&f.position),
           rex::GuestAddressOf(&rex::GuestPtr<FighterWork>(f.opponent)->position));
  rex::GuestLocal<Vec4> up;
  *up = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> side;
  VecCross(side.address(), up.address(), d.address());
  const float angle =
      BattleFxImageFloat(kOrbitAngleScaleAddress) * EventTime() * BattleFxImageFloat(kOrbitAngleUnitAddress);
  const double dir = rex::Load<double>(k == 1 ? kOrbitSideOneAddress : kOrbitSideZeroAddress);
  // The side vector must be taken before this line: on the first frame the sine is 0, d shrinks to
  // nothing and its direction is lost. The cosine is then 1, so the orbit starts fully to the side
  // and swings towards the line through both fighters.
  VecSetLengthTo(d.address(), d.address(),
                 static_cast<float>(BattleFxImageFloat(kOrbitReachAddress) * std::sin(double{angle})));
  VecSetLengthTo(side.address(), side.address(),
                 static_cast<float>(BattleFxImageFloat(kOrbitSideAddress) * std::cos(double{angle}) * dir));
  rex::GuestLocal<Vec4> eye;
  VecAddTo(eye.address(), d.address(), side.address());
  VecAdd(eye.address(), rex::GuestAddressOf(&f.position));
  eye->y = eye->y + BattleFxImageFloat(kOrbitRiseAddress);
  eye->y = eye->y + rt * BattleFxImageFloat(kOrbitClimbAddress);
  SetEye(*eye);
  // The angle grows from its starting value in proportion to rt: rt = 0.5 asks for 1.5 times the
  // start, before the limit is applied.
  EventCamera().view_angle = BattleFxViewAngleLimited((rt + 1.0f) * BattleFxImageFloat(kOrbitWidenAddress) *
                                                      BattleFxImageFloat(kDegreesToRadiansAddress));
}

void BattleFxEventPlace() {
  // Later frames change nothing, so the camera stands still even if the fighters move.
  if (!FirstFrame()) return;
  rex::GuestLocal<Vec4> target;
  if (!Anchored(target.address(), SelectorA(), rex::GuestAddressOf(&Params().target))) {
    Refused("the place mode", SelectorA());
    return;
  }
  SetTarget(*target);
  // The target is already written, so a refused eye selector leaves the old eye and view angle
  // with the new target.
  PlaceEye("the place mode", target.address());
}

void BattleFxEventTrack() {
  rex::GuestLocal<Vec4> target;
  if (!Anchored(target.address(), SelectorA(), rex::GuestAddressOf(&Params().target))) {
    Refused("the track mode", SelectorA());
    return;
  }
  // A rate of 1 puts the target straight on its anchor on the first frame; afterwards the step
  // scales with the frame's time.
  const float rate = FirstFrame() ? 1.0f : BattleFxWork().time_step * BattleFxImageFloat(kTrackRateAddress);
  VecLerp(target.address(), rex::GuestAddressOf(&EventCamera().target), target.address(), rate);
  SetTarget(*target);
  // The eye is placed once, against the target just set; from then on the camera only turns.
  if (FirstFrame()) PlaceEye("the track mode", target.address());
}

void BattleFxEventSwing() {
  const int16_t k = SelectorA();
  if (!FighterSlot(k)) {
    Refused("the swing mode", k);
    return;
  }
  EventCamera().view_angle = BattleFxImageFloat(kDefaultViewAngleAddress);
  rex::GuestLocal<Vec4> focus;
  FighterGetRefPoint(focus.address(), FighterAddress(k), kFocusPoint);
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  Turned(from.address(), rex::GuestAddressOf(&Params().eye), k);
  Turned(to.address(), rex::GuestAddressOf(&Params().target), k);
  // A swing of no duration stands at its end at once.
  const float duration = Params().duration;
  // Clamping the time holds the camera at its end pose: with a duration of 4, time 1 gives 0.25
  // and time 6 gives 1.
  const float u = duration > 0.0f ? std::min(EventTime(), duration) / duration : 1.0f;
  const float w = static_cast<float>(std::sin(double{BattleFxImageFloat(kSwingEaseAddress) * u}));
  rex::GuestLocal<Vec4> eye;
  VecLerp(eye.address(), from.address(), to.address(), w);
  VecAdd(eye.address(), focus.address());
  BattleFxCameraCollide(eye.address(), focus.address(), eye.address());
  const float rate = EventTime() > 0.0f ? BattleFxWork().time_step * BattleFxImageFloat(kSwingRateAddress) : 1.0f;
  // `focus` becomes the blended target only now, because the eye and the wall test above need the
  // fighter's real focus point.
  VecLerp(focus.address(), rex::GuestAddressOf(&EventCamera().target), focus.address(), rate);
  VecLerp(eye.address(), rex::GuestAddressOf(&EventCamera().eye), eye.address(), rate);
  SetTarget(*focus);
  SetEye(*eye);
}

void BattleFxEventGlide() {
  EventCamera().view_angle = BattleFxImageFloat(kDefaultViewAngleAddress);
  EventParams& p = Params();
  if (FirstFrame()) {
    // Turns the offsets into world points inside the parameter block, so it may run only once per
    // event. With a fighter at x = 10 and an unturned offset of 2 the block holds 12; a second
    // pass would make it 22.
    for (const auto& [selector, pose] : {std::pair{SelectorA(), &p.target}, {SelectorB(), &p.eye}}) {
      // Any other selector leaves its vector as given, to be used directly as a world point; no
      // midpoint is worked out here.
      if (!FighterSlot(selector)) continue;
      const uint32_t at = rex::GuestAddressOf(pose);
      rex::GuestLocal<Vec4> point;
      rex::GuestLocal<Vec4> turned;
      FighterGetRefPoint(point.address(), FighterAddress(selector), 0);
      Turned(turned.address(), at, selector);
      VecAddTo(at, point.address(), turned.address());
    }
  }
  // Each frame covers this share of the remaining way, from wherever the camera stood before. The
  // cap prevents overshoot: a step of 2 at rate 0.6 gives 1.2, used as 1.
  const float rate = std::min(BattleFxWork().time_step * float{p.rate}, 1.0f);
  rex::GuestLocal<Vec4> v;
  VecLerp(v.address(), rex::GuestAddressOf(&EventCamera().target), rex::GuestAddressOf(&p.target), rate);
  SetTarget(*v);
  VecLerp(v.address(), rex::GuestAddressOf(&EventCamera().eye), rex::GuestAddressOf(&p.eye), rate);
  SetEye(*v);
}

// Fills table entry 5, so that mode passes the range test and the event timer keeps running.
void BattleFxEventHold() {}

REX_FUNC_AT(BattleFxEventOrbit, 0x820D8760);
REX_FUNC_AT(BattleFxEventPlace, 0x820D89B8);
REX_FUNC_AT(BattleFxEventTrack, 0x820D8C08);
REX_FUNC_AT(BattleFxEventSwing, 0x820D8E98);
REX_FUNC_AT(BattleFxEventGlide, 0x820D9078);
REX_FUNC(BattleFxEventHold);
REX_FUNC_AT(BattleFxCameraCollide, 0x820D7CD0);
