/*
 * Drives the effects once per frame and routes effect events to handlers. The manager task
 * refreshes the shared spawn context, drops effects whose action is over, then runs the nodes.
 * Events reach a character's handler through FxFighterEvent, which first notes the current action
 * in the player's record; the frame task later compares that note with the fighter's action to
 * know when to clean up.
 */
#include "game/battle/effect/fx_manager.h"

#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(FxCharMoveEffects, gFxCharMoveEffects);
REX_GLOBAL(FxCharEventHandlers, gFxCharEventHandlers);
REX_GLOBAL(FxEventHandlers, gFxEventHandlers);

namespace {

// Ends the player's effects of the action that ended: every node but its sequences.
void FxManagerFollowAction(int32_t player) {
  FxPlayerRecord& r = FxPlayerRecordOf(player);
  const uint32_t action = FxFighterAt(FxFighterOf(player)).action_word;
  // A zero key means no event has been recorded since the last clean-up, so there is nothing to
  // end; an equal key means the action is still running.
  if (r.action_key == 0u || r.action_key == action) return;
  FxNodeKill(player, kFxKindAllButSequences);
  r.action_key = 0u;
  r.move_entry = 0u;
  r.aim_valid = 0;
  r.level = 0;
  r.hit_value = 0;
}

// Records the action's move entry, effect level and hit value at its first effect event.
void FxFighterEventRecordMove(uint32_t fighter, FxPlayerRecord& r, int32_t character) {
  const FighterWork& f = FxFighterAt(fighter);
  r.action_key = uint32_t{f.action_word};
  const int32_t move = int16_t{f.used_skill};
  for (int32_t k = 0; k < kFxMoveEffectsPerCharacter; ++k) {
    const FxMoveEffect& e = gFxCharMoveEffects->entries[character][k];
    // If neither entry matches, the key is already set, so later events of this action do not
    // search again and the record keeps its present level and hit value.
    if (static_cast<int32_t>(uint32_t{e.move_id}) != move) continue;
    r.move_entry = static_cast<uint32_t>(k);
    const int32_t level =
        r.effect_skill != 0 ? int32_t{e.level} : FighterCountSkill(fighter, static_cast<int16_t>(move));
    r.level = static_cast<int16_t>(level);
    const int32_t d = e.hit_value;
    // From level 2 the hit value gains eight for each full ten: 25 becomes 25 + 8 * 2 = 41, the
    // division dropping the remainder. At level 1 it stays 25.
    r.hit_value = static_cast<int16_t>(r.level >= 2 ? d + 8 * (d / 10) : d);
    return;
  }
}

}  // namespace

void FxManagerTask(uint32_t /*task*/) {
  const BattleWork& work = *gBattleWorkBlock;
  FxSpawnContext& context = *gFxSpawnContext;
  context.freeze = static_cast<uint16_t>(static_cast<uint32_t>(int32_t{work.pause_owner}));
  context.time_step = float{work.time_step};
  // Without a shown view the position stays as it was.
  if (const uint32_t view = work.shown_camera; view != 0u) context.view_position = *rex::GuestPtr<Vec4>(view);
  // Ended actions are handled before the nodes run, so their effects do not get another frame.
  for (int32_t p = 0; p < kBattlePlayers; ++p) FxManagerFollowAction(p);
  FxNodeRunAll();
}

void FxSetSpawnOwner(uint32_t flag) { gFxSpawnContext->spawn_owner = flag; }

void FxSetSpawnParams(uint32_t id, uint32_t kind) {
  gFxSpawnContext->spawn_id = id;
  gFxSpawnContext->spawn_kind = kind;
}

void FxCallHook(int32_t code, uint32_t fighter, int32_t mode) {
  if (mode == 0) {
    FxFighterEvent(fighter, code);
    return;
  }
  if (mode != 1) return;
  if (code < 0 || code >= kFxEventCodes) {
    BattleLog().error("effects: event code {} is outside the hook table; it is refused", code);
    return;
  }
  if (const uint32_t handler = gFxEventHandlers->handlers[code]; handler != 0u) rex::GuestCall(handler, fighter, code);
}

void FxFighterEvent(uint32_t fighter, int32_t code) {
  const FighterWork& f = FxFighterAt(fighter);
  const int32_t player = f.player_index;
  const int32_t character = f.character;
  if (code < 0 || player < 0 || player >= kBattlePlayers || character < 0 || character >= kCharacterCount) {
    BattleLog().error("effects: event code {} of player {}, character {} is refused", code, player, character);
    return;
  }
  // Code 1100 leaves 1100 % 512 = 76, which is handler 2 and phase 12. The remainder is at most
  // 511, so the index stays within the 16 handlers; the handler also receives the full code.
  const int32_t rest = code % kFxEventGroupSpan;
  const int32_t handler_index = rest / kFxEventHandlerSpan;
  const int32_t phase = rest % kFxEventHandlerSpan;
  FxPlayerRecord& r = FxPlayerRecordOf(player);
  // The move is recorded before the handler is called, so the handler finds this action's level
  // and hit value in place.
  if (r.action_key == 0u) FxFighterEventRecordMove(fighter, r, character);
  const uint32_t handler = gFxCharEventHandlers->handlers[character][handler_index];
  if (handler != 0u) rex::GuestCall(handler, fighter, code, phase);
}

void FxNoOp() {}

REX_FUNC(FxManagerTask);
REX_FUNC(FxSetSpawnOwner);
REX_FUNC(FxSetSpawnParams);
REX_FUNC(FxCallHook);
REX_FUNC(FxFighterEvent);
REX_FUNC(FxNoOp);
