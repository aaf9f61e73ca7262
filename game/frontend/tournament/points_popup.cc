/*
 * Drives a numeric panel through a chain of task states that all work on gPointsPopupWork. Files
 * are requested first, then a sprite group is built from them or from the caller's blocks, the
 * panel is created, and a count state redraws the digits on its runs from then on. PointsPopupLoad
 * has to come before PointsPopupPrepare, because a zero group word is what tells the show state
 * that the files still need taking over. One task carries the whole chain, switched from state to
 * state, and PointsPopupRelease ends it.
 */
#include "game/frontend/tournament/points_popup.h"

#include <algorithm>
#include <string_view>

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/constants.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(PointsPopupWork, gPointsPopupWork);

namespace {

namespace tn = tournament;

constexpr std::string_view kPopupOwner = "points pop-up";
constexpr uint32_t kLoadPriority = 0x7000;
// The panel's element 0 plus kDigits digit elements; both counts have to change together.
constexpr uint32_t kSlots = 7;
constexpr int32_t kDigits = 6;
constexpr int32_t kFirstGlyph = 4;  // image 4 + digit; image k + 3 places digit element k
// A count from 1000 to 1500 passes 1233 and 1466 and then stops exactly on 1500.
constexpr int32_t kStep = 233;
constexpr int32_t kSoundTick = 14;
constexpr int32_t kSoundDone = 15;
// Tested in the panel's state before any digit is drawn. A removed panel reports 8, which lacks
// this bit, so the count state then draws nothing.
constexpr int32_t kShowing = 0x4;

bool SheetIn() {
  const uint32_t request = gPointsPopupWork->sheet_request;
  // Only the sheet is polled because it is requested after the data file. A zero request word
  // counts as not in, so the check stays false before a load.
  return request != 0 && !FileWordLoading(request);
}

// The first two floats of the element's evaluated position.
Vec4 FramePos(uint32_t group, int32_t slot) {
  rex::GuestLocal<Vec4> at;
  SpriteGetFramePosIn(at.address(), group, slot, -1);
  return *at;
}

}  // namespace

void PointsPopupLoad() {
  PointsPopupWork& w = *gPointsPopupWork;
  w = PointsPopupWork{};
  w.data_request = FileWordRequest(tn::kPopupDataFile, 0, kPopupOwner);
  w.sheet_request = FileWordRequest(tn::kPopupSheetFile, 0, kPopupOwner);
}

int32_t PointsPopupLoadCheck() { return SheetIn() ? 1 : 0; }

void PointsPopupPrepare(uint32_t group_arg, uint32_t data, uint32_t sheet) {
  PointsPopupWork& w = *gPointsPopupWork;
  w.x = 0.0f;
  w.y = 0.0f;
  w.group_arg = group_arg;
  w.data = data;
  w.sheet = sheet;
  // Both blocks are needed for this path; with only one of them the pop-up falls back on its own
  // files.
  if (data != 0 && sheet != 0) {
    w.task = 0u;
    // Keeps PointsPopupRelease from freeing blocks that belong to the caller.
    w.owns_data = 0;
    w.group = SpriteGroupCreate(data, sheet, group_arg, kSlots, tn::kGroupBasePriority);
    return;
  }
  w.owns_data = -1;
  if (SheetIn()) {
    PointsPopupLoadState(0);
    return;
  }
  // The handle is kept so that PointsPopupStart can turn this task into the show task, or
  // PointsPopupRelease can kill it while it waits.
  w.task = TaskCreateNamed(rex::GuestAddressOfFunction<&PointsPopupLoadState>(), 0, kLoadPriority, tn::kGroupBits,
                           tn::kStateClass, "points pop-up load");
}

void PointsPopupStart(uint32_t priority, int32_t target, float x, float y) {
  PointsPopupWork& w = *gPointsPopupWork;
  w.x = x;
  w.y = y;
  w.shown = 0;
  w.phase = 0;
  // Here -1 means 0, while in PointsPopupSetTarget it means the saved points. A target of 0 equals
  // the cleared shown value, so the count state draws no digits until PointsPopupSetTarget brings
  // another target or phase 2.
  w.target = target == -1 ? 0 : target;
  const uint32_t show = rex::GuestAddressOfFunction<&PointsPopupShowState>();
  // A load task still alive goes on as the show task: a new one would leave it running for good.
  if (w.task != 0) {
    BracketSwitch(w.task, show);
    return;
  }
  w.task = TaskCreateNamed(show, 0, priority, tn::kGroupBits, tn::kStateClass, "points pop-up");
}

// Leaves the shown value alone, so phase 1 counts on from the number on display, upwards or
// downwards, and phase 0 jumps to the target on the next count.
void PointsPopupSetTarget(int32_t value, int32_t phase) {
  PointsPopupWork& w = *gPointsPopupWork;
  w.target = value == -1 ? gGameState->params_saved.points.Get() : value;
  w.phase = phase;
}

int32_t PointsPopupShownValue() { return gPointsPopupWork->shown; }

int32_t PointsPopupPanelState() { return SpriteGetStateIn(gPointsPopupWork->group, 0); }

void PointsPopupClear() {
  const uint32_t group = gPointsPopupWork->group;
  if (group == 0) return;
  // The bound is inclusive: element 0 is the panel and 1 to kDigits are the digits. The group
  // itself stays for a later start.
  for (int32_t i = 0; i <= kDigits; ++i) SpriteRemoveIn(group, i);
}

void PointsPopupRelease() {
  PointsPopupWork& w = *gPointsPopupWork;
  FileWordDrop(w.data_request, kPopupOwner);
  FileWordDrop(w.sheet_request, kPopupOwner);
  // The group goes before the blocks it was built from.
  BracketDestroyGroup(w.group);
  if (w.owns_data == -1) {
    PoolFreeWord(w.data);
    PoolFreeWord(w.sheet);
  }
  TaskKillWord(w.task);
}

// Writes the units into element 1 and moves left one decimal place per element. For 507, elements
// 1, 2 and 3 get images 11, 4 and 9, and elements 4 to 6 are removed. The loop tests at its end,
// so 0 still draws one digit; 1234567 stops after six and shows 234567.
void PointsPopupDrawDigits(int32_t value, float x, float y) {
  const uint32_t group = gPointsPopupWork->group;
  int32_t rest = value;
  int32_t k = 1;
  do {
    // C++ gives a negative remainder for a negative value; the second modulo keeps the digit in 0
    // to 9 and so the image in 4 to 13.
    const int32_t digit = ((rest % 10) + 10) % 10;
    rest /= 10;
    // This image is created only to read where its frame puts place k; the element is then made
    // again with the real glyph, moved to that spot relative to (x, y).
    SpriteCreateIn(group, k, k + kFirstGlyph - 1, 0, 0);
    const Vec4 at = FramePos(group, k);
    SpriteRemoveIn(group, k);
    SpriteCreateIn(group, k, kFirstGlyph + digit, 0, 0);
    SpriteSetValueAIn(group, k, x + at.x, y + at.y);
    ++k;
  } while (rest != 0 && k <= kDigits);
  // Clears the places a longer number used before, as when 1000 drops to 767.
  for (; k <= kDigits; ++k) SpriteRemoveIn(group, k);
}

void PointsPopupLoadState(uint32_t /*task*/) {
  PointsPopupWork& w = *gPointsPopupWork;
  // Reached from the waiting task, from PointsPopupPrepare and from the show state, so it has to
  // be harmless to call while the sheet is still loading.
  if (!SheetIn()) return;
  BracketTakeFile(w.data_request, w.data, false, tn::kPopupDataFile, kPopupOwner);
  BracketTakeFile(w.sheet_request, w.sheet, true, tn::kPopupSheetFile, kPopupOwner);
  w.group = SpriteGroupCreate(w.data, w.sheet, w.group_arg, kSlots, tn::kGroupBasePriority);
}

void PointsPopupShowState(uint32_t task) {
  PointsPopupWork& w = *gPointsPopupWork;
  // A reused load task first takes its files over.
  if (w.group == 0) PointsPopupLoadState(task);
  // The files are not in yet; the task keeps this state and tries again on its next run.
  if (w.group == 0) return;
  SpriteCreateIn(w.group, 0, 0, 3, 0);
  SpriteSetFrameIn(w.group, 0, 2);
  SpriteSetValueBIn(w.group, 0, w.x, w.y);
  // The panel is created once; from here on the task only runs the count.
  BracketSwitch(task, rex::GuestAddressOfFunction<&PointsPopupCountState>());
}

void PointsPopupCountState(uint32_t /*task*/) {
  PointsPopupWork& w = *gPointsPopupWork;
  // Phase 2 passes even with the target reached, so the digits are redrawn on each run and follow
  // the panel. Phase 1 with a target equal to the shown value stops here, without a closing sound.
  if (w.target == w.shown && w.phase != 2) return;
  if ((SpriteGetStateIn(w.group, 0) & kShowing) == 0) return;
  // Read afresh on each run, since the digits are laid out relative to the panel's current
  // position.
  const Vec4 panel = FramePos(w.group, 0);
  if (w.phase == 0) {
    w.phase = 2;
    w.shown = w.target.Get();
  } else if (w.phase == 1) {
    const int32_t target = w.target;
    const int32_t shown = w.shown;
    // The clamp to the target makes the last step shorter, so the equality test below is certain
    // to be met.
    w.shown = shown < target ? std::min(shown + kStep, target) : std::max(shown - kStep, target);
    // The test is on the new number, not on the steps taken: counting from 0 towards 5000, the
    // first tick comes at 2330, after ten steps.
    if (w.tick_sound != 0 && w.shown % 10 == 0) BracketSound(kSoundTick);
    if (w.shown == w.target) {
      w.phase = 2;
      BracketSound(kSoundDone);
    }
  }
  PointsPopupDrawDigits(w.shown, panel.x, panel.y);
}

REX_FUNC(PointsPopupLoad);
REX_FUNC(PointsPopupLoadCheck);
REX_FUNC(PointsPopupPrepare);
REX_FUNC(PointsPopupStart);
REX_FUNC(PointsPopupSetTarget);
REX_FUNC(PointsPopupShownValue);
REX_FUNC(PointsPopupPanelState);
REX_FUNC(PointsPopupClear);
REX_FUNC(PointsPopupRelease);
REX_FUNC(PointsPopupDrawDigits);
REX_FUNC(PointsPopupLoadState);
REX_FUNC(PointsPopupShowState);
REX_FUNC(PointsPopupCountState);
