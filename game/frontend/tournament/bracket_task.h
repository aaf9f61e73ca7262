// What the bracket screen's states share: their work words (task +48 on),
// the switch to the next state (logged for the state task and the match
// announcement's), the screen's sound effects at the sound-effect volume, the
// pad of the player the flow names, and the tournament's size kept within the
// three known sizes.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/announce.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/widgets/state_log.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"

// The owner name of the screen's file words.
inline constexpr std::string_view kBracketOwner = "bracket screen";

inline rex::be<int32_t>& BracketWord(uint32_t task, int32_t word) {
  return *rex::GuestPtr<rex::be<int32_t>>(task + 48 + 4 * static_cast<uint32_t>(word));
}
inline rex::be<float>& BracketFloatWord(uint32_t task, int32_t word) {
  return *rex::GuestPtr<rex::be<float>>(task + 48 + 4 * static_cast<uint32_t>(word));
}

// The screen's state task and the announcement's log each state they enter.
inline void BracketSwitch(uint32_t task, uint32_t state) {
  rex::GuestPtr<TaskRecord>(task)->update = state;
  if (task == gBracketWork->main_task) FrontStateLog("bracket", state);
  if (task == gAnnounceWork->main_task) FrontStateLog("match announcement", state);
}

inline void BracketSound(int32_t sound) {
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, sound, 0);
}

// The pad of the player whose number the flow passes to the screen (player 0's out of range).
inline const PadRecord& BracketPad() {
  const int32_t player = gGameState->screen_param;
  return PadRecordOfPlayer(player >= 0 && player < 4 ? static_cast<uint32_t>(player) : 0u);
}

inline int32_t BracketSize() { return gBracketWork->size_index <= 2 ? gBracketWork->size_index : 2; }
inline int32_t BracketEntrantCount() { return tournament::kEntrantCounts[BracketSize()]; }

// Queues `line` on the announcer's queue `queue`; with no queue (it could
// not be made) nothing is said (logged). BracketVoice uses the bracket screen's.
void BracketQueueVoice(uint32_t queue, uint32_t line);
void BracketVoice(uint32_t line);
// Whether the announcer's queue `queue` has said all its lines (true with no queue); a line whose stream failed
// counts as said.
bool BracketVoicesDone(uint32_t queue);
// The voice naming `character` as side A or side B of a match; 0 (logged) for an unknown character.
uint32_t BracketNameVoice(int32_t character, bool side_b);
// Takes the data of the finished request in `request` into `data` for
// `owner` and prepares it (a data package through its run-once entry, a
// sheet relocated); a file its preparation refused holds offsets, not
// addresses, and is freed (logged): the screen goes on without it.
void BracketTakeFile(rex::be<uint32_t>& request, rex::be<uint32_t>& data, bool sheet, int32_t file,
                     std::string_view owner);
// Destroys the sprite group in `group`, if any, and clears the word.
void BracketDestroyGroup(rex::be<uint32_t>& group);
