// The stage ceremony after a won final: stage 8's scene installed and run by
// a pass task of the screen's, the camera dollying in while the bracket
// fades, then the ceremony's own group with the reveal of its tiles, which
// hands over to the larger award.
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_sides.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace tn = tournament;

// Word 0 of the task is the running counter, so the order of the tiles starts at word 1 and takes
// up to ten words.
rex::be<int32_t>& RevealOrder(uint32_t task, int32_t k) { return BracketWord(task, 1 + k); }

// 6, 8 or 10 tiles for tournament size 0, 1 or 2.
int32_t TileCount() { return 2 * BracketSize() + 6; }

float RandomSize() { return static_cast<float>(RandomBits(32) & 0xFF) * tn::kRandomSizeStep + tn::kRandomSizeBase; }

}  // namespace

// Runs again until the stage has loaded, then does the whole setup in one go and hands over to the
// camera.
void BracketStageLoadState(uint32_t task) {
  if (EffectStageLoadCheck() == 0) return;
  BracketWork& w = *gBracketWork;
  // Requested now so that they load during the camera move; BracketStageSwapState waits for them.
  w.stage_data_request = FileWordRequest(tn::kStageDataFile, 0, kBracketOwner);
  w.stage_sheet_request = FileWordRequest(tn::kStageSheetFile, 0, kBracketOwner);
  BracketDialogFiles& dialog = *gBracketDialogFiles;
  // The save dialog's files are needed much later, by the award states, which take them from this
  // shared record.
  dialog.dialog_request = FileWordRequest(tn::kDialogFile, 0, kBracketOwner);
  dialog.text_request = FileWordRequest(tn::kDialogTextFile, 0, kBracketOwner);
  QVR1_STEP(EffectStageInstall);
  QVR1_STEP(EffectSystemStart, 1);
  // If the screen's draw task still exists, it is not replaced but switched to the fade state,
  // with its word 0 starting at 0.
  if (w.screen_draw_task != 0) {
    BracketSwitch(w.screen_draw_task, rex::GuestAddressOfFunction<&BracketFadeTask>());
    BracketFloatWord(w.screen_draw_task, 0) = 0.0f;
  }
  w.stage_pass_task = TaskCreateNamed(rex::GuestAddressOfFunction<&BracketStagePassState>(), 0, tn::kStagePassPriority,
                                      tn::kGroupBits, tn::kStagePassClass, "bracket stage");
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get());
  SoundCalls().StreamPlay(0, tn::kCeremonyMusic, 0);
  SoundCalls().StreamPause(0, 0);
  // The matrix is built on a pushed level and copied out, so the caller's current matrix is back
  // after the pop. This gives stage_matrix a value before the camera state first rewrites it.
  MatrixPush(0);
  MatrixIdentity(0);
  MatrixSetTranslationXYZ(1.0f, 1.0f, tn::kCeremonyFirstZ);
  MatrixGetCurrent(rex::GuestAddressOf(&w.stage_matrix));
  MatrixPop(1);
  BracketWord(task, 0) = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStageCameraState>());
}

// Moves the camera one step per run. The counter is kept both as n, its value before this run, and
// next, its value after it.
void BracketStageCameraState(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  const int32_t n = counter;
  const int32_t next = n + 1;
  counter = next;
  const uint32_t matrix = rex::GuestAddressOf(&gBracketWork->stage_matrix);
  MatrixPush(0);
  MatrixIdentity(0);
  // The distance shrinks by 1 per run, so the first run already stands at kDollyStartZ - 1.
  MatrixSetTranslationXYZ(0.0f, tn::kDollyY, tn::kDollyStartZ - static_cast<float>(next));
  MatrixGetCurrent(matrix);
  MatrixIdentity(0);
  MatrixRotateY(0.0f);
  MatrixPreMultiply(matrix);
  MatrixGetCurrent(matrix);
  MatrixPop(1);
  // The fade uses n, so the first run still shows full alpha. From run kDollyFadeFrames on it is
  // 0, and the clamp holds it there for the rest of the move.
  BracketSetAlpha(next < tn::kDollyFadeFrames ? 1.0f - static_cast<float>(n) * tn::kDollyFraction : 0.0f);
  if (next < tn::kDollyFrames) return;
  counter = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStageSwapState>());
}

void BracketStageSwapState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  // Both files must have stopped loading before anything of the bracket is torn down, so the old
  // screen's records remain while the state waits.
  if (FileWordLoading(w.stage_sheet_request) || FileWordLoading(w.stage_data_request)) return;
  // The order matters: first the task that draws, then the sprite groups, then the data and sheets
  // that were loaded for them.
  TaskKillWord(w.bracket_draw_task);
  BracketDestroyGroup(w.screen_group);
  BracketDestroyGroup(w.entrant_group);
  for (rex::be<uint32_t>* block : {&w.screen_data, &w.screen_sheet, &w.bracket_data, &w.bracket_sheet})
    PoolFreeWord(*block);
  BracketTakeFile(w.stage_data_request, w.stage_data, false, tn::kStageDataFile, kBracketOwner);
  BracketTakeFile(w.stage_sheet_request, w.stage_sheet, true, tn::kStageSheetFile, kBracketOwner);
  if (w.stage_data != 0 && w.stage_sheet != 0) {
    w.stage_group = SpriteGroupCreate(w.stage_data, w.stage_sheet, tn::kStageGroupParam, tn::kStageGroupSlots,
                                      tn::kStageGroupPriority);
    // The sprite calls in the reveal states name only an element, so they depend on this group
    // being the current one.
    SpriteGroupSetCurrent(w.stage_group);
  } else {
    rex::log::Get("frontend").error("bracket screen: the ceremony's files did not come; its reveal shows nothing");
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRevealSetupState>());
}

void BracketRevealSetupState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  SpriteCreate(0, 0, 3, 0);
  SpriteSetFrame(0, 1);
  // The name is queued ahead of the ceremony line; a result of 0 means there is no voice for the
  // character, and the line then comes alone.
  if (const uint32_t name = BracketNameVoice(w.player_character, true); name != 0) BracketVoice(name);
  BracketVoice(tn::kCeremonyLine);
  BracketWord(task, 0) = 0;
  // A random order of the tiles: the r-th of those not yet taken, until all are.
  bool taken[tn::kMaxTiles] = {};
  for (int32_t m = TileCount(), k = 0; m > 0; --m, ++k) {
    // m tiles are still free and r is below m, so the search needs no bound of its own. With tile
    // 1 taken and r = 2, tile 0 lowers r to 1, tile 1 is passed over, tile 2 lowers it to 0 and
    // tile 3 is chosen.
    uint32_t r = RandomBits(32) % static_cast<uint32_t>(m);
    int32_t tile = 0;
    for (;; ++tile) {
      if (taken[tile]) continue;
      if (r == 0) break;
      --r;
    }
    taken[tile] = true;
    RevealOrder(task, k) = tile;
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRevealState>());
  QVR1_STEP(FlowSaveOperationByIndexB, gGameState->text_menu_cursor.Get());
}

// Places one tile on every second run, in the random order. With 6 tiles the runs with c = 1, 3,
// 5, 7, 9 and 11 place them, and the last of these goes on to build the panel.
void BracketRevealState(uint32_t task) {
  const int32_t size = BracketSize();
  rex::be<int32_t>& counter = BracketWord(task, 0);
  const int32_t c = counter;
  if ((c & 1) != 0) {
    const int32_t tile = RevealOrder(task, c / 2);
    const tn::PlacedMark& place = tn::kTileLayout[size][tile];
    // Tiles use elements 1 to 10 at most, the panel 11 to 16, and the faces from 18 up, so the
    // three sets do not overlap.
    SpriteCreate(tile + 1, 2, -1, 0);
    SpriteSetValueA(tile + 1, place.x, place.y);
    SpriteSetDepth(tile + 1, static_cast<float>(tile) + tn::kTileDepth);
    const float scale = RandomSize();
    SpriteSetScale(tile + 1, scale, scale);
  }
  const int32_t next = c + 1;
  counter = next;
  if (next < 2 * TileCount()) return;
  BracketWork& w = *gBracketWork;
  rex::GuestLocal<Vec4> rect;
  // Element 12 is first created with 6 just to read a frame position, which later places element
  // 11, and is then created anew with 5.
  SpriteCreate(12, 6, 0, 0);
  SpriteGetFramePos(rect.address(), 12, -1);
  SpriteCreate(12, 5, 3, 0);
  SpriteSetFrame(12, 6);
  SpriteSetValueB(12, tn::kPanelX, 0.0f);
  SpriteCreate(11, 3, 0, 0);
  SpriteSetValueB(11, rect->x + tn::kPanelX, rect->y);
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t element = 13 + k;
    SpriteCreate(element, 5, 0, 0);
    SpriteSetValueB(element, tn::kPanelPartX[k], 0.0f);
    SpriteSetDepth(element, tn::kPanelPartDepth[k]);
    // The first three parts wear image 6; the fourth wears the one for the tournament's size.
    BracketWearPart(w.stage_group, w.stage_sheet, element, k < 3 ? 6 : tn::kPanelLastImages[size], "ceremony panel");
  }
  // Subtracting the 12, 16 or 20 runs already spent makes the reveal last kRevealFrames in total,
  // whatever the number of tiles.
  counter = tn::kRevealFrames - next;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRevealCountState>());
}

void BracketRevealCountState(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  const int32_t before = counter;
  counter = before - 1;
  // Compared with the value before the decrement, which falls by 1 per run, so the sound plays at
  // most once.
  if (before == tn::kRevealSoundAt) BracketSound(tn::kRevealSound);
  if (counter > 0) return;
  // The faces appear together in a single run, at the places of their tiles; the random order is
  // not used here, and place.kind picks the face.
  for (int32_t tile = 0; tile < TileCount(); ++tile) {
    const tn::PlacedMark& place = tn::kTileLayout[BracketSize()][tile];
    SpriteCreate(tile + 18, 16 + place.kind, 0, 0);
    SpriteSetValueA(tile + 18, place.x, place.y);
    SpriteSetDepth(tile + 18, static_cast<float>(tile) + tn::kFaceDepth);
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRevealEndState>());
}

// Waits for panel element 12 to reach the switched state. The pop-up's load is started only then,
// and AwardStateOpenPopupA waits for it to finish.
void BracketRevealEndState(uint32_t task) {
  if (SpriteGetState(12) != kSpriteSwitched) return;
  PointsPopupLoad();
  BracketVoice(tn::kCeremonyLastLine);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateOpenPopupA>());
}

REX_FUNC(BracketStageLoadState);
REX_FUNC(BracketStageCameraState);
REX_FUNC(BracketStageSwapState);
REX_FUNC(BracketRevealSetupState);
REX_FUNC(BracketRevealState);
REX_FUNC(BracketRevealCountState);
REX_FUNC(BracketRevealEndState);
