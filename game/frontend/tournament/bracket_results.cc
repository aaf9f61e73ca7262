// The announcer's lines on the last match and the way on from them.
#include <iterator>

#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_sides.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/loader/file_words.h"
#include "game/sound/stream_channels.h"
#include "game/stage/control/stage_loading.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace tn = tournament;

uint32_t BracketFinal() { return BracketNodeAddress(tn::kFinalNode); }

// Counts the task counter up; true (the counter back at 0) once it reaches the result lines' frames.
bool BracketResultFramesOver(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  counter = counter + 1;
  if (counter < tn::kResultFrames) return false;
  counter = 0;
  return true;
}

// Steps the curtain's black towards its full opacity; true (the curtain then exactly at it) once there.
bool BracketCurtainDark(uint32_t task) {
  rex::be<float>& alpha = BracketFloatWord(task, 0);
  alpha = alpha + tn::kOutFadeStep;
  SpriteSetColor(tn::kCurtainElement, 0.0f, 0.0f, 0.0f, alpha);
  if (alpha < tn::kOutFadeFull) return false;
  SpriteSetColor(tn::kCurtainElement, 0.0f, 0.0f, 0.0f, tn::kOutFadeFull);
  return true;
}

int32_t BracketRoundCount() {
  const int32_t rounds = gBracketWork->round_count;
  return rounds < 5 ? rounds : 5;
}

}  // namespace

void BracketQueueVoice(uint32_t queue, uint32_t line) {
  if (queue == 0) {
    rex::log::Get("frontend").error("tournament: no announcer queue; line {} is not said", line);
    return;
  }
  StreamQueuePush(queue, line);
}

void BracketVoice(uint32_t line) { BracketQueueVoice(gBracketWork->voice_queue, line); }

bool BracketVoicesDone(uint32_t queue) {
  if (queue == 0) return true;
  return StreamQueueCount(queue) == 0 &&
         (StreamQueueState(queue) == tn::kQueueFinished || StreamQueueFailed(queue) != 0);
}

uint32_t BracketNameVoice(int32_t character, bool side_b) {
  if (character < 0 || character >= static_cast<int32_t>(std::size(tn::kNameVoices))) {
    rex::log::Get("frontend").error("bracket screen: character {} has no name voice", character);
    return 0;
  }
  const tn::NameVoices& row = tn::kNameVoices[character];
  return side_b ? row.side_b : row.side_a;
}

void BracketResultVoices(uint32_t task) {
  BracketWork& w = *gBracketWork;
  if (w.match_result < 0) {
    BracketPlayerWins(BracketFinal());
    BracketVoice(tn::kWinLine);
    if (const uint32_t name = BracketNameVoice(w.player_character, true); name != 0) BracketVoice(name);
    BracketSound(tn::kSoundWin);
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketResultWaitState>());
    return;
  }
  uint32_t first = tn::kBothOutLine;
  uint32_t second = tn::kBothOutSecondLine;
  if (w.match_result > 0) {
    first = tn::kLossLines[RandomBits(32) & 1];
    second = tn::kLossSecondLine;
    BracketPlayerLoses(BracketFinal());
  } else {
    BracketPlayerBothOut(BracketFinal());
  }
  BracketSound(tn::kSoundOut);
  for (const uint32_t line : {first, second, tn::kOutLastLine}) BracketVoice(line);
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketVoiceWaitState>());
}

void BracketResultWaitState(uint32_t task) {
  if (!BracketResultFramesOver(task)) return;
  BracketWork& w = *gBracketWork;
  if (w.rounds_played + 1 > static_cast<int8_t>(w.round_count)) {
    QVR1_STEP(EffectStageRequest, tn::kCeremonyStage);
    BracketNode& final_node = *BracketNodeAt(BracketFinal());
    w.player_settled_state =
        final_node.entrant_a == static_cast<int8_t>(w.player_slot) ? kBracketSideAWon : kBracketSideBWon;
    BracketNode& root = *BracketNodeAt(BracketNodeAddress(tn::kRootNode));
    root.entrant_a = static_cast<int8_t>(w.player_slot);
    root.state = kBracketRootWon;
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStageEnterState>());
    return;
  }
  BracketAdvancePlayer(BracketFinal());
  BracketViewMoveToMatch(task, rex::GuestAddressOfFunction<&BracketStateBrowse>());
}

// The stage request of the wait gets one frame before its load check starts.
void BracketStageEnterState(uint32_t task) {
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStageLoadState>());
}

void BracketVoiceWaitState(uint32_t task) {
  if (BracketResultFramesOver(task)) BracketSwitch(task, rex::GuestAddressOfFunction<&BracketCurtainState>());
}

void BracketCurtainState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  rex::GuestLocal<Vec4> near_corner, far_corner, colour;
  *near_corner = Vec4{0.0f, 0.0f, tn::kCurtainDepth, 1.0f};
  *far_corner = Vec4{tn::kCurtainX, tn::kCurtainY, tn::kCurtainDepth, 1.0f};
  *colour = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  SpriteCreateLine(tn::kCurtainElement, near_corner.address(), far_corner.address(), colour.address(), 0);
  BracketFloatWord(task, 0) = 0.0f;
  SpriteSetDepth(3, tn::kCurtainHeaderDepth);
  SpriteSetDepth(4, tn::kCurtainBannerHeaderDepth);
  SpriteSetDepth(5, tn::kCurtainHeaderDepth);
  QVR1_STEP(StreamSetVolume, 0, gGameState->settings.volumes[0].Get());
  QVR1_STEP(StreamPlay, 0, tn::kClosingMusic, 0);
  QVR1_STEP(StreamPause, 0, 0);
  if (static_cast<int8_t>(w.round_count) < gGameState->short_list_word + 1) {
    BracketDialogFiles& dialog = *gBracketDialogFiles;
    dialog.dialog_request = FileWordRequest(tn::kDialogFile, 0, kBracketOwner);
    dialog.text_request = FileWordRequest(tn::kDialogTextFile, 0, kBracketOwner);
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketCurtainFadeState>());
    return;
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&ResultStateOutFade>());
}

void BracketCurtainFadeState(uint32_t task) {
  if (!BracketCurtainDark(task)) return;
  SpriteCreate(tn::kClosingPanel, tn::kClosingPanelImage, 3, 0);
  SpriteSetFrame(tn::kClosingPanel, tn::kClosingPanelImage + 1);
  BracketMarkerRowCreate(BracketSize());
  for (int32_t i = 0; i < BracketRoundCount(); ++i) {
    const tn::PlacedMark& mark = tn::kMarkerLayout[BracketSize()][i];
    const int32_t element = tn::kMarkerLayer1 + i;
    SpriteCreate(element, tn::kMarkerLayer1Image, -1, 0);
    SpriteSetValueA(element, mark.x, mark.y);
    SpriteSetDepth(element, static_cast<float>(i) + tn::kMarkerLayer1Depth);
    const float size = static_cast<float>(RandomBits(32) & 0xFF) * tn::kRandomSizeStep + tn::kRandomSizeBase;
    SpriteSetScale(element, size, size);
  }
  PointsPopupLoad();
  BracketWord(task, 0) = tn::kMarkerFrames;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketMarkerState>());
}

void BracketMarkerState(uint32_t task) {
  rex::be<int32_t>& countdown = BracketWord(task, 0);
  for (const tn::CueFrame& cue : tn::kMarkerCues)
    if (countdown == cue.countdown) BracketSound(cue.sound);
  countdown = countdown - 1;
  if (countdown > 0) return;
  for (int32_t i = 0; i < BracketRoundCount(); ++i) {
    const tn::PlacedMark& mark = tn::kMarkerLayout[BracketSize()][i];
    const int32_t element = tn::kMarkerLayer2 + i;
    SpriteCreate(element, tn::kMarkerLayer2Image + mark.kind, 0, 0);
    SpriteSetValueA(element, mark.x, mark.y);
    SpriteSetDepth(element, static_cast<float>(i) + tn::kMarkerLayer2Depth);
  }
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketPopupWaitState>());
}

void BracketPopupWaitState(uint32_t task) {
  if (SpriteGetState(tn::kMarkerRowEnd) != kSpriteHolding || PointsPopupLoadCheck() == 0) return;
  BracketStartPopup();
  BracketSwitch(task, rex::GuestAddressOfFunction<&AwardStateAddPointsB>());
}

void ResultStateOutFade(uint32_t task) {
  if (!BracketCurtainDark(task)) return;
  for (const tn::BannerElement& banner : tn::kOutBanner) {
    SpriteCreate(banner.element, banner.image, banner.mode, 0);
    if (banner.mode == 3) SpriteSetFrame(banner.element, banner.image + 1);
  }
  BracketVoice(tn::kOutLine);
  BracketSwitch(task, rex::GuestAddressOfFunction<&ResultStateLeave>());
}

REX_FUNC(BracketResultVoices);
REX_FUNC(BracketResultWaitState);
REX_FUNC(BracketStageEnterState);
REX_FUNC(BracketVoiceWaitState);
REX_FUNC(BracketCurtainState);
REX_FUNC(BracketCurtainFadeState);
REX_FUNC(BracketMarkerState);
REX_FUNC(BracketPopupWaitState);
REX_FUNC(ResultStateOutFade);
