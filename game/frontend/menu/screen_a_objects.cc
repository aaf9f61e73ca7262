// Screen A's three show objects. Each plays a cue script of the game image:
// every frame its handler adds the show speed to the cue's counter, draws, and
// once the counter reaches the cue's duration carries the overshoot into the
// next cue and installs that cue's handler. The layer object's script ends the
// show; the picture object also writes the brightness the layers use.

#include <cstddef>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_draw.h"
#include "game/frontend/menu/screen_a.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/view/render_settings.h"
#include "game/script/flow/event_resources.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace gf = qvr1::gf;
namespace sa = screen_a;

// A cue with this duration is never played: NextCue tests for it before it looks at the handler.
constexpr int16_t kScriptEnd = -1;
// One factor serves several purposes: centring, the first texture coordinate, the strength of the
// lines and the shift of their side copies. A change to it touches all of them.
constexpr float kC = sa::kCentreFactor;

// A show object: its handlers by index and the size of its cues.
struct ShowObject {
  const char* name;
  uint32_t (*handler)(int32_t index);  // 0 for an index without one
  int32_t (*handler_index)(uint32_t cue);
  uint32_t cue_size;
  // It also selects the work word that holds the current cue (see CueWord), so it must agree with
  // the word the object's handlers read.
  bool look_ahead;  // the picture and line objects keep the cue after the current one
};

// The 0 for an unknown index is what makes NextCue refuse the cue and stop the object; the picture
// and line look-ups follow the same rule.
uint32_t LayerHandler(int32_t index) {
  switch (index) {
    case 0:
      return rex::GuestAddressOfFunction<&ScreenALayersWait>();
    case 1:
      return rex::GuestAddressOfFunction<&ScreenALayersShowAll>();
    case 2:
      return rex::GuestAddressOfFunction<&ScreenALayersShowUpper>();
    default:
      return 0;
  }
}

uint32_t PictureHandler(int32_t index) {
  switch (index) {
    // Indices 0 and 4 share the wait handler, so a cue with either draws nothing and holds the
    // brightness at 0.
    case 0:
    case 4:
      return rex::GuestAddressOfFunction<&ScreenAPicturesWait>();
    case 1:
      return rex::GuestAddressOfFunction<&ScreenAPicturesShow>();
    case 2:
      return rex::GuestAddressOfFunction<&ScreenAPicturesFade>();
    case 3:
      return rex::GuestAddressOfFunction<&ScreenAPicturesFadeOut>();
    case 5:
      return rex::GuestAddressOfFunction<&ScreenAPicturesQuickFade>();
    default:
      return 0;
  }
}

uint32_t LineHandler(int32_t index) {
  switch (index) {
    case 0:
      return rex::GuestAddressOfFunction<&ScreenALinesWait>();
    case 1:
      return rex::GuestAddressOfFunction<&ScreenALinesShow>();
    case 2:
      return rex::GuestAddressOfFunction<&ScreenALinesFade>();
    case 3:
      return rex::GuestAddressOfFunction<&ScreenALinesFadeOut>();
    case 4:
      return rex::GuestAddressOfFunction<&ScreenALinesScroll>();
    default:
      return 0;
  }
}

// The handler field differs in offset and width between the three cue types, hence one reader per
// type. The fields are signed, so a negative index falls to the default case of the look-up.
int32_t LayerIndex(uint32_t cue) { return rex::GuestPtr<ScreenALayerCue>(cue)->handler; }
int32_t PictureIndex(uint32_t cue) { return rex::GuestPtr<ScreenAPictureCue>(cue)->handler; }
int32_t LineIndex(uint32_t cue) { return rex::GuestPtr<ScreenALineCue>(cue)->handler; }

constexpr ShowObject kLayers{"layer", LayerHandler, LayerIndex, sizeof(ScreenALayerCue), false};
constexpr ShowObject kPictures{"picture", PictureHandler, PictureIndex, sizeof(ScreenAPictureCue), true};
constexpr ShowObject kLines{"line", LineHandler, LineIndex, sizeof(ScreenALineCue), true};

// The duration is the first field of all three cue types, so one reader serves every object. It
// must stay signed for the comparison with kScriptEnd.
int16_t CueDuration(uint32_t cue) { return rex::Load<int16_t>(cue); }
// Ticks per frame, read afresh by each object. ScreenARun writes kFastSpeed into the same word, so
// one press speeds up all three scripts together.
int32_t ShowSpeed() { return static_cast<int16_t>(gScreenAResources->flag.Get()); }

// Returns a reference, because CueEnded moves the object on to its next cue through it.
rex::be<uint32_t>& CueWord(const ShowObject& object, ScreenAObjectWork& work) {
  return object.look_ahead ? work.cue : work.layer_cue;
}

// The handler of the object's current cue, or the idle end of its script.
void NextCue(uint32_t task, const ShowObject& object) {
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  const uint32_t cue = CueWord(object, work);
  TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
  // The idle task is not removed here. It stays in the task words until ScreenAEndObjects kills
  // it.
  if (CueDuration(cue) == kScriptEnd) {
    record.update = kTaskIdle;
    return;
  }
  const int32_t index = object.handler_index(cue);
  const uint32_t handler = object.handler(index);
  // The count stops a script that lacks its end mark: after kMaxCues handlers have been installed,
  // the next cue is refused instead of reading on through memory.
  if (handler == 0 || work.cues_run >= sa::kMaxCues) {
    rex::log::Get("frontend")
        .error(
            "screen A: the {} script's cue at 0x{:08X} (handler {}, cue {}) is refused; the "
            "object stops",
            object.name, cue, index, work.cues_run.Get());
    record.update = kTaskIdle;
    return;
  }
  work.cues_run = work.cues_run + 1;
  // The handler is only installed, not called, so the new cue is first advanced and drawn when the
  // task's update next runs.
  record.update = handler;
}

// The counter after this frame's speed; the handlers draw with it.
int32_t CueAdvance(uint32_t task) {
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  // The counter moves before the drawing, so a cue entered without overshoot is first drawn at n =
  // speed, not at 0. A handler must call this once per frame, or the cue runs too fast.
  const int32_t n = work.counter + ShowSpeed();
  work.counter = n;
  return n;
}

// Ends the cue once its counter has reached its duration: the overshoot carries on and the next cue's handler
// is installed by the dispatcher (which the caller names).
bool CueEnded(uint32_t task, const ShowObject& object) {
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  rex::be<uint32_t>& cue = CueWord(object, work);
  // Read before the cue word moves, since the overshoot belongs to the cue that is ending. With
  // duration 60 and counter 65 the next cue starts at 5. At most one cue ends per call; an
  // overshoot longer than the next cue is dealt with on the following frame.
  const int32_t duration = CueDuration(cue);
  if (work.counter < duration) return false;
  work.counter = work.counter - duration;
  cue = cue + object.cue_size;
  // The look-ahead stops on the end mark instead of passing it. In a script of two cues and the
  // mark, next moves from the second cue to the mark and stays there, while cue catches up with
  // it.
  if (object.look_ahead && CueDuration(work.next) != kScriptEnd) work.next = work.next + object.cue_size;
  return true;
}

float AnchorX(uint8_t code) { return code < 3 ? sa::kAnchors[code] : 0.0f; }

// The sheet of a show file slot; 0 for a slot outside 0..13 or a file that is not there.
uint32_t SlotSheet(int32_t slot) {
  if (slot < 0 || slot >= sa::kShowFiles) return 0;
  return gScreenAResources->table_buffers[slot];
}
// Each slot gets its own value, 8 apart: slot 2 gives kSheetParamBase + 16.
uint32_t SlotParam(int32_t slot) { return sa::kSheetParamBase + 8 * static_cast<uint32_t>(slot); }

uint32_t SpawnObject(uint32_t state, uint32_t priority, const char* name, int word, uint32_t script) {
  const uint32_t task = TaskCreateNamed(state, 0, priority, sa::kGroupBits, sa::kClassBits, name);
  // Stored even when it is 0. Word 0 belongs to the main task, and the objects take words 1 to 3,
  // the ones ScreenAEndObjects goes through.
  gScreenAResources->tasks[word] = task;
  if (task == 0) return 0;
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  // The counter and the cue count must start at 0, so the whole area is cleared before the script
  // is set. Both cue words get the script, which suits either kind of object; next stays 0 for the
  // spawn to fill in where it is needed.
  work = ScreenAObjectWork{};
  work.layer_cue = script;
  work.cue = script;
  return task;
}

// Layers: images 0 (or 1) to 2 of the sheet in slot 12, centred on the layer point, one batch each.
void LayersDraw(int32_t mode, float alpha) {
  ScreenAResources& a = *gScreenAResources;
  const uint32_t sheet = SlotSheet(sa::kLayerSheetSlot);
  if (sheet == 0) return;
  const float scale = a.second_level;
  // second_level is the brightness left by the picture object. At 0 the blink has no effect and
  // the layers rest at kBlinkBase.
  const float v = gf::Fma(a.level * scale, sa::kBlinkAmp, sa::kBlinkBase);
  // The batch takes its colour by guest address, so the vector has to live on the guest stack.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{v, v, v, alpha};
  TaskSetCurrentData(sheet, SlotParam(sa::kLayerSheetSlot));
  for (int32_t p = mode == 1 ? 0 : 1; p <= 2; ++p) {
    // Image 2 is also faded by the picture brightness, so its alpha is 0 while second_level is 0.
    // It comes last in the loop, so the changed alpha reaches no other image.
    if (p == 2) colour->w = colour->w * scale;
    float w = 0.0f, h = 0.0f;
    if (!FrontImageSize(sheet, p, w, h)) continue;
    PrimBeginKind4(sa::kImageFlags, colour.address(), p, sa::kStateB, sa::kImageStateC);
    const float x = sa::kLayerX - w * kC;
    const float y = sa::kLayerY - h * kC;
    // kBlinkAmp doubles as the depth step between the images. Changing it alters their spacing as
    // well as the strength of the blink.
    const float z = sa::kLayerDepth - static_cast<float>(p) * sa::kBlinkAmp;
    FrontRectUV({x, y, z, kC, kC}, {x + w, y + h, z, w - 1.0f, h - 1.0f});
    PrimFlush();
  }
}

void LayersRun(uint32_t task, int32_t mode) {
  const int32_t n = CueAdvance(task);
  if (mode != 0) {
    // Reading the duration and drawing come before CueEnded, which moves the cue word: afterwards
    // both would work with the next cue's data. With a duration of 300, tick 25 gives alpha 25 x
    // kRamp50, tick 100 gives 1.0 and tick 280 gives 20 x kRamp50.
    const int32_t d = CueDuration(ScreenAObjectWorkOf(task).layer_cue);
    LayersDraw(mode, ScreenAEnvelope(n, d, 50, sa::kRamp50));
  }
  if (CueEnded(task, kLayers)) ScreenALayersNextCue(task);
}

const ScreenAPictureCue& PictureAt(uint32_t cue) { return *rex::GuestPtr<ScreenAPictureCue>(cue); }
const ScreenALineCue& LineAt(uint32_t cue) { return *rex::GuestPtr<ScreenALineCue>(cue); }

void PictureDraw(uint32_t cue_address, int32_t flag, float alpha) {
  const ScreenAPictureCue& cue = PictureAt(cue_address);
  const ScreenAResources& a = *gScreenAResources;
  const float v = cue.blink != 0 ? a.level * sa::kBlinkAmp + sa::kBlinkBase : 1.0f;
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{v, v, v, alpha};
  const float screen_h = *gFrameHeight;
  float w = 0.0f, h = 0.0f;
  if (cue.panel != 0) {
    const float shaded = v * sa::kPanelShade;
    *colour = Vec4{shaded, shaded, shaded, alpha};
    PrimBeginKind4(sa::kPanelFlags, colour.address(), 0, sa::kStateB, sa::kImageStateC);
    w = sa::kPanelWidth;
    // The panel is as tall as the frame, which makes y0 below come out as 0. It needs no sheet, so
    // a panel cue is drawn whatever its slot holds.
    h = screen_h;
  } else {
    const uint32_t sheet = SlotSheet(cue.slot);
    if (!FrontImageSize(sheet, cue.image, w, h)) return;
    TaskSetCurrentData(sheet, SlotParam(cue.slot));
    PrimBeginKind4(sa::kImageFlags, colour.address(), cue.image, sa::kStateB, sa::kImageStateC);
  }
  // The anchor marks the picture's centre, not its left edge: an image 400 wide starts 400 x kC to
  // the left of it.
  const float x0 = gf::Fma(-w, kC, AnchorX(cue.anchor));
  const float y0 = (screen_h - h) * kC;
  // The flag moves a picture one unit in depth, which keeps the two pictures of a dissolve from
  // sharing a depth.
  const float z = sa::kPictureDepth + static_cast<float>(flag);
  FrontRectUV({x0, y0, z, kC, kC}, {x0 + w, y0 + h, z, w - 1.0f, h - 1.0f});
  PrimFlush();
}

// A fading picture: alpha a, and from `cross_from` ticks on the look-ahead cue dissolves in when it is a
// handler-3 cue. The brightness follows a, or stays full while the look-ahead dissolves in.
void PicturesFadeRun(uint32_t task, float a, bool cross) {
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  ScreenAResources& r = *gScreenAResources;
  // Only a handler-3 cue may dissolve in, because ScreenAPicturesFadeOut starts at full alpha and
  // so takes over without a jump. At a = 0.3 the next picture is drawn with 0.7 and the current
  // one with 0.3. Without the fixed brightness of 1.0 the layers would darken in the middle of the
  // dissolve. The caller has already advanced the counter, so this function must not do it again.
  if (cross && PictureAt(work.next).handler == 3) {
    PictureDraw(work.next, 1, 1.0f - a);
    r.second_level = 1.0f;
  } else {
    r.second_level = a;
  }
  PictureDraw(work.cue, 0, a);
  if (CueEnded(task, kPictures)) ScreenAPicturesNextCue(task);
}

void LineDraw(int32_t mode, uint32_t cue_address, int32_t flag, float alpha) {
  const ScreenALineCue& cue = LineAt(cue_address);
  const uint32_t sheet = SlotSheet(cue.slot);
  float w = 0.0f, h = 0.0f;
  if (!FrontImageSize(sheet, cue.image, w, h)) return;
  TaskSetCurrentData(sheet, SlotParam(cue.slot));
  // No batch colour is passed: the three rectangles below bring their own colours, and these carry
  // the line's strength.
  PrimBeginKind4(sa::kLineFlags, 0, cue.image, sa::kStateB, 0);
  const float screen_h = *gFrameHeight;
  const float x0 = gf::Fma(-w, kC, AnchorX(cue.anchor));
  const float centre = kC * screen_h;
  float yc = centre;
  if (mode == 4 && flag == 0) {
    // At alpha 0 the centre lies at screen_h + h x kC, which puts the top edge exactly on the
    // bottom of the frame. At alpha 1 the terms cancel down to the middle of the frame.
    yc = gf::Fma(alpha, centre - h * kC - screen_h, screen_h + h * kC);
  } else if (mode == 4) {
    // The way out starts in the middle at alpha 0 and brings the line's centre to kLineExit x h at
    // alpha 1.
    yc = gf::Fma(alpha, sa::kLineExit * h - centre, centre);
  }
  // Made a whole number, so a scrolling line moves in whole steps while its side copies keep their
  // fixed shift of kC.
  yc = static_cast<float>(gf::ToInt32Saturating(yc));
  const float y0 = yc - h * kC;
  const float z = 1.0f + static_cast<float>(flag);
  // In mode 4 alpha is a position along the scroll and must not weaken the line. Modes 1 and 4
  // therefore keep full strength.
  const float strength = mode == 2 || mode == 3 ? alpha : 1.0f;
  const float middle[4] = {1.0f, 1.0f, 1.0f, strength * kC};
  // The line is laid down three times: once in place and once each shifted up and down by kC. At
  // strength 1 the middle has alpha kC and each side copy kC x kC.
  const float sides[4] = {1.0f, 1.0f, 1.0f, strength * kC * kC};
  FrontRectColorUV({x0, y0, z, kC, kC}, {x0 + w, y0 + h, z, w - 1.0f, h - 1.0f}, middle);
  FrontRectColorUV({x0, y0 - kC, z, kC, kC}, {x0 + w, y0 - kC + h, z, w - 1.0f, h - 1.0f}, sides);
  FrontRectColorUV({x0, y0 + kC, z, kC, kC}, {x0 + w, y0 + kC + h, z, w - 1.0f, h - 1.0f}, sides);
  PrimFlush();
}

// Handlers 2 and 3 of the line object: the fade-in (handler 2), then the hold and either the 100-tick
// cross-fade into a handler-3 cue or the 50-tick fade-out.
void LinesFadeRun(uint32_t task, int32_t handler) {
  ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  const int32_t n = CueAdvance(task);
  const int32_t d = CueDuration(work.cue);
  // As with the pictures, a handler-3 line has no fade-in of its own, so the line before it has to
  // bring it in.
  const bool cross = LineAt(work.next).handler == 3;
  float alpha = 1.0f;
  int32_t flag = 0;
  // The fade-in is tested first, so it wins over the fade-out in a cue too short to hold both.
  if (handler == 2 && n < 50) {
    alpha = static_cast<float>(n) * sa::kRamp50;
  } else if (cross) {
    // With a duration of 300 the cross-fade covers ticks 200 to 300: at tick 250 the current line
    // has alpha 50 x kRamp100 and the next one the rest up to 1.0. Before tick 200 only the
    // current line is drawn, at full strength.
    if (n >= d - 100) {
      alpha = static_cast<float>(d - n) * sa::kRamp100;
      LineDraw(3, work.next, 1, 1.0f - alpha);
    }
  } else if (n >= d - 50) {
    alpha = static_cast<float>(d - n) * sa::kRamp50;
    flag = 1;
  }
  const int32_t first_mode = handler == 2 && cross ? 3 : handler;
  LineDraw(first_mode, work.cue, flag, alpha);
  // A handler-2 line is drawn twice in the same place with the same alpha, a handler-3 line once.
  if (handler == 2) LineDraw(handler, work.cue, flag, alpha);
  if (CueEnded(task, kLines)) ScreenALinesNextCue(task);
}

}  // namespace

ScreenAObjectWork& ScreenAObjectWorkOf(uint32_t task) {
  return *rex::GuestPtr<ScreenAObjectWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)));
}

// The step has to be 1 / ramp for the three pieces to meet at 1.0. A cue shorter than two ramps
// has no hold: with d = 80 and ramp = 50, tick 49 gives 49 x step and tick 50 gives 30 x step.
float ScreenAEnvelope(int32_t n, int32_t d, int32_t ramp, float step) {
  if (n < ramp) return static_cast<float>(n) * step;
  if (n < d - ramp) return 1.0f;
  return static_cast<float>(d - n) * step;
}

void ScreenALayersSpawn() {
  // The task starts in its dispatcher, so its first run reads the first cue and installs the
  // matching handler. The picture and line objects start the same way.
  SpawnObject(rex::GuestAddressOfFunction<&ScreenALayersNextCue>(), sa::kLayersPriority, sa::kLayersTaskName, 1,
              sa::kLayerCuesAddress);
}

void ScreenAPicturesSpawn() {
  const uint32_t task = SpawnObject(rex::GuestAddressOfFunction<&ScreenAPicturesNextCue>(), sa::kPicturesPriority,
                                    sa::kPicturesTaskName, 2, sa::kPictureCuesAddress);
  // The look-ahead begins one cue ahead of the current one and CueEnded keeps that distance. A
  // task of 0 has no work area to write to.
  if (task != 0) ScreenAObjectWorkOf(task).next = sa::kPictureCuesAddress + sizeof(ScreenAPictureCue);
}

void ScreenALinesSpawn() {
  const uint32_t task = SpawnObject(rex::GuestAddressOfFunction<&ScreenALinesNextCue>(), sa::kLinesPriority,
                                    sa::kLinesTaskName, 3, sa::kLineCuesAddress);
  if (task != 0) ScreenAObjectWorkOf(task).next = sa::kLineCuesAddress + sizeof(ScreenALineCue);
}

void ScreenALayersNextCue(uint32_t task) {
  if (CueDuration(ScreenAObjectWorkOf(task).layer_cue) == kScriptEnd) {
    // The layer script's end is the show's: the main task leaves, unless the player already skipped.
    const uint32_t main = gScreenAResources->tasks[0];
    if (main != 0) {
      // Word 1 of the main task's work area is the leave code. ScreenARun waits for it to become
      // non-zero, then starts the cover and the sound fade.
      rex::be<uint32_t>& leave = rex::GuestPtr<TaskRecord>(main)->work[1];
      if (leave == 0) leave = static_cast<uint32_t>(sa::kLeaveScriptEnded);
    }
  }
  NextCue(task, kLayers);
}

// A task's update function receives nothing but the task, so each object needs a dispatcher of its
// own to name its script type.
void ScreenAPicturesNextCue(uint32_t task) { NextCue(task, kPictures); }
void ScreenALinesNextCue(uint32_t task) { NextCue(task, kLines); }

void ScreenALayersWait(uint32_t task) { LayersRun(task, 0); }
void ScreenALayersShowAll(uint32_t task) { LayersRun(task, 1); }
void ScreenALayersShowUpper(uint32_t task) { LayersRun(task, 2); }

void ScreenAPicturesWait(uint32_t task) {
  CueAdvance(task);
  // Written on every frame of the wait, so the layers stay at their resting brightness for as long
  // as no picture is shown.
  gScreenAResources->second_level = 0.0f;
  if (CueEnded(task, kPictures)) ScreenAPicturesNextCue(task);
}

void ScreenAPicturesShow(uint32_t task) {
  CueAdvance(task);
  PictureDraw(ScreenAObjectWorkOf(task).cue, 0, 1.0f);
  gScreenAResources->second_level = 1.0f;
  if (CueEnded(task, kPictures)) ScreenAPicturesNextCue(task);
}

void ScreenAPicturesFade(uint32_t task) {
  const int32_t n = CueAdvance(task);
  const int32_t d = CueDuration(ScreenAObjectWorkOf(task).cue);
  // The dissolve is allowed only after the fade-in. Earlier, the rising alpha would make the next
  // picture appear at nearly full strength and then vanish.
  PicturesFadeRun(task, ScreenAEnvelope(n, d, 50, sa::kRamp50), n >= 50);
}

void ScreenAPicturesFadeOut(uint32_t task) {
  const int32_t n = CueAdvance(task);
  const int32_t d = CueDuration(ScreenAObjectWorkOf(task).cue);
  // There is no fade-in, as the previous cue has already brought this picture up. The dissolve may
  // be allowed from the first tick because alpha 1.0 leaves the next picture at 0 until the last
  // 50 ticks. With a duration of 200, tick 149 gives 1.0 and tick 180 gives 20 x kRamp50.
  PicturesFadeRun(task, n < d - 50 ? 1.0f : static_cast<float>(d - n) * sa::kRamp50, true);
}

void ScreenAPicturesQuickFade(uint32_t task) {
  const int32_t n = CueAdvance(task);
  const int32_t d = CueDuration(ScreenAObjectWorkOf(task).cue);
  PicturesFadeRun(task, ScreenAEnvelope(n, d, 5, sa::kRamp5), n >= 5);
}

void ScreenALinesWait(uint32_t task) {
  CueAdvance(task);
  // The wait draws nothing but still has to run the cue to its end, since CueEnded also moves the
  // look-ahead.
  if (CueEnded(task, kLines)) ScreenALinesNextCue(task);
}

void ScreenALinesShow(uint32_t task) {
  CueAdvance(task);
  LineDraw(1, ScreenAObjectWorkOf(task).cue, 0, 1.0f);
  if (CueEnded(task, kLines)) ScreenALinesNextCue(task);
}

void ScreenALinesFade(uint32_t task) { LinesFadeRun(task, 2); }
void ScreenALinesFadeOut(uint32_t task) { LinesFadeRun(task, 3); }

void ScreenALinesScroll(uint32_t task) {
  const int32_t n = CueAdvance(task);
  const ScreenAObjectWork& work = ScreenAObjectWorkOf(task);
  const int32_t d = CueDuration(work.cue);
  if (n < 50) {
    LineDraw(4, work.cue, 0, static_cast<float>(n) * sa::kRamp50);
  } else if (n < d - 50) {
    LineDraw(4, work.cue, 0, 1.0f);
  } else {
    // Flag 1 selects the way out, with alpha rising again from 0. At n = d - 50 it is 0, which is
    // the middle of the frame, so the line leaves its hold without a jump. With a duration of 300,
    // tick 275 gives 1 - 25 x kRamp50.
    LineDraw(4, work.cue, 1, 1.0f - static_cast<float>(d - n) * sa::kRamp50);
  }
  if (CueEnded(task, kLines)) ScreenALinesNextCue(task);
}

REX_FUNC(ScreenALayersSpawn);
REX_FUNC(ScreenAPicturesSpawn);
REX_FUNC(ScreenALinesSpawn);
REX_FUNC(ScreenALayersNextCue);
REX_FUNC(ScreenAPicturesNextCue);
REX_FUNC(ScreenALinesNextCue);
REX_FUNC(ScreenALayersWait);
REX_FUNC(ScreenALayersShowAll);
REX_FUNC(ScreenALayersShowUpper);
REX_FUNC(ScreenAPicturesWait);
REX_FUNC(ScreenAPicturesShow);
REX_FUNC(ScreenAPicturesFade);
REX_FUNC(ScreenAPicturesFadeOut);
REX_FUNC(ScreenAPicturesQuickFade);
REX_FUNC(ScreenALinesWait);
REX_FUNC(ScreenALinesShow);
REX_FUNC(ScreenALinesFade);
REX_FUNC(ScreenALinesFadeOut);
REX_FUNC(ScreenALinesScroll);
