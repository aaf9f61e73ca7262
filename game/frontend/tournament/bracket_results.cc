// The announcer's lines on the last match and the way on from them.
#include <iterator>

#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/loader/file_words.h"
#include "game/sound/stream_channels.h"
#include "game/stage/system/stage_loading.h"
#include "game/ui/sprite/sprite_elements.h"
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

void BracketPark(uint32_t task, const char* what) {
  BracketSwitch(task, kTaskIdle);
  rex::log::Get("frontend").warn("bracket screen: {} is not there yet; the screen waits", what);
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

void BracketStageLoadState(uint32_t task) { BracketPark(task, "the stage ceremony"); }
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

void BracketCurtainFadeState(uint32_t task) { BracketPark(task, "the closing sequence after the final"); }

void ResultStateOutFade(uint32_t task) {
  rex::be<float>& alpha = BracketFloatWord(task, 0);
  alpha = alpha + tn::kOutFadeStep;
  SpriteSetColor(tn::kCurtainElement, 0.0f, 0.0f, 0.0f, alpha);
  if (alpha < tn::kOutFadeFull) return;
  SpriteSetColor(tn::kCurtainElement, 0.0f, 0.0f, 0.0f, tn::kOutFadeFull);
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
REX_FUNC(BracketStageLoadState);
REX_FUNC(BracketCurtainState);
REX_FUNC(BracketCurtainFadeState);
REX_FUNC(ResultStateOutFade);
