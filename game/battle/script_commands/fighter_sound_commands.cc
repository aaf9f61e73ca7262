// The fighter script commands of the small battle effect, and of the fighters'
// sounds, voices and the four stream channels.
#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/battle_log.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/script_commands/fighter_script_commands.h"
#include "game/battle/script_commands/script_command_support.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_memory.h"

using qvr1::script_commands::IntResult;
using qvr1::script_commands::OnFighter;
using qvr1::script_commands::Truncated;

namespace {

// The small effect's parameter values a command does not name are 0.
constexpr int16_t kFxSetUpSecond = 1;
// Both selector fields of BattleCmdFxPreset get this value, the same number that FxSelector
// returns for neither player.
constexpr int16_t kFxPresetSelector = 2;
constexpr int16_t kFxPresetFlag = 1;
// A selector field holds 0 or 1 for one player, 2 for neither and 3 for both.
constexpr int16_t kFxBothPlayers = 3;
constexpr int16_t kFxNeither = 2;
// The script packs two selectors into one word, the first in bits 4 to 7 and the second in bits 0
// to 3.
constexpr uint32_t kFxSelectorBits = 4;
constexpr uint32_t kFxSelectorMask = 15;

// The configure command's source block: the two points, the kept vector and 16 bytes of zeros.
struct FxConfigureBlock {
  Vec4 from;
  Vec4 to;
  Vec4 kept;
  Vec4 unused_48;
};
// The block is handed over by address alone, so its size has to match what the effect request
// expects.
static_assert(sizeof(FxConfigureBlock) == kBattleFxParamsSize);

// Stream sources of 100 and above name a row of the stream entry table directly.
constexpr int32_t kStreamRowSource = 100;
// Sources 100 to 131 therefore name rows 0 to 31; StreamEntry rejects rows beyond that.
constexpr int32_t kStreamRows = 32;
constexpr int32_t kStreamRowEntries = 256;
// Streams started from a named row share this channel. Fighters' streams use channel 1 for player
// 0 and 2 for player 1, and StreamCmdPlay never picks channel 0.
constexpr int32_t kScriptStreamChannel = 3;
constexpr int32_t kNoStreamChannel = -1;
constexpr uint8_t kStreamHeld = 2;
constexpr uint8_t kStreamReleased = 0;

// The low 16 bits of the fighter's player index.
int16_t PlayerOf(uint32_t fighter) { return static_cast<int16_t>(rex::GuestPtr<FighterWork>(fighter)->player_index); }

// The selector field of `nibble`; `first` picks the first selector's table.
int16_t FxSelector(uint32_t nibble, bool first) {
  // Nibbles 2 and 3 are relative to the battle's sequence fighter, meaning that fighter and its
  // opponent; if either is absent the field falls back to 0. Nibbles 1 and 4 mirror each other: 1
  // gives 2 in the first field and 0 in the second, 4 the reverse. A selector word of 0x14 thus
  // yields 2 and 2.
  const BattleWork* battle = BattleWorkGet();
  const uint32_t fighter = battle == nullptr ? 0u : uint32_t{battle->sequence_fighter};
  switch (nibble) {
    case 0:
      return kFxBothPlayers;
    case 1:
      return first ? kFxNeither : 0;
    case 2:
      return fighter == 0u ? 0 : PlayerOf(fighter);
    case 3: {
      const uint32_t opponent = fighter == 0u ? 0u : uint32_t{rex::GuestPtr<FighterWork>(fighter)->opponent};
      return opponent == 0u ? 0 : PlayerOf(opponent);
    }
    case 4:
      return first ? 0 : kFxNeither;
    default:
      return 0;
  }
}

// Entry `index` of stream table row `row`, or -1 (logged) when the row or the index lies outside the table.
int32_t StreamEntry(int32_t row, int32_t index) {
  // The lookup takes two steps: a 32-bit row word holds the guest address of that row's 16-bit
  // entries. Row 5, index 3 reads the word at table + 20, then the half at entries + 6. Each
  // address is checked as committed before it is loaded, and the range tests come first, so an
  // address computed from a bad row or index is never read.
  auto& memory = rex::memory::GuestMemory::Instance();
  const uint32_t row_word = kFighterStreamTableAddress + 4u * static_cast<uint32_t>(row);
  const uint32_t entries =
      row >= 0 && row < kStreamRows && memory.IsCommitted(row_word, 4) ? rex::Load<uint32_t>(row_word) : 0u;
  const uint32_t entry_word = entries + 2u * static_cast<uint32_t>(index);
  if (entries == 0u || index < 0 || index >= kStreamRowEntries || !memory.IsCommitted(entry_word, 2)) {
    BattleLog().error(
        "battle: a script plays stream entry {} of row {}, which the stream table does not have; nothing "
        "plays",
        index, row);
    return -1;
  }
  // Entries are signed, so a stored negative value comes back negative without a log line; the
  // caller treats it like a failed lookup.
  return rex::Load<int16_t>(entry_word);
}

// Callers need this check before using the channel as an index into the battle's stream_pause
// arrays.
bool BattleStreamChannel(int32_t channel, const char* command) {
  if (channel >= 0 && channel < kStreamChannels) return true;
  BattleLog().error("battle: the script command {} names stream channel {}; only 0-3 are the battle's; ignored",
                    command, channel);
  return false;
}

}  // namespace

uint32_t BattleCmdFxPreset(uint32_t, uint32_t) {
  BattleFxStart(uint32_t{kBattleFxRequest}, ByValueHalves(0, 0, kFxPresetSelector, kFxPresetSelector),
                ByValueHalves(0, kFxPresetFlag), 0u);
  return kScriptContinue;
}

// Words 3 down to 0 become x, y, z and w. The vector stays until the next call, so several
// configure commands can share it.
uint32_t BattleCmdSetFxVector(uint32_t, uint32_t thread) {
  *gBattleCmdFxVector =
      Vec4{CommandFloat(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0)};
  return kScriptContinue;
}

// Takes eight words: 7 is a request field, 6 the packed selectors, 5 to 3 the first point and 2 to
// 0 the second.
uint32_t BattleCmdFxConfigure(uint32_t, uint32_t thread) {
  // Used twice: as x of the second point and, truncated to 16 bits, as a by-value argument. A
  // value of 12.7 gives 12.7 in the block and 12 in the argument.
  const float a2 = CommandFloat(thread, 2);
  const auto selector = static_cast<uint32_t>(CommandWord(thread, 6));
  // Lives on the guest stack because BattleFxStart takes a guest address; that address is good
  // only until this command returns.
  rex::GuestLocal<FxConfigureBlock> block;
  block->from = Vec4{CommandFloat(thread, 5), CommandFloat(thread, 4), CommandFloat(thread, 3), 1.0f};
  block->to = Vec4{a2, CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
  block->kept = *gBattleCmdFxVector;
  const uint64_t request = ByValueHalves(kFxSetUpSecond, static_cast<int16_t>(CommandWord(thread, 7)),
                                         FxSelector(selector >> kFxSelectorBits & kFxSelectorMask, true),
                                         FxSelector(selector & kFxSelectorMask, false));
  BattleFxStart(uint32_t{kBattleFxRequest}, request, ByValueHalves(static_cast<int16_t>(Truncated(a2))),
                block.address());
  return kScriptContinue;
}

// Words 4 to 2 are the velocity, word 1 the stiffness and word 0 the damping.
uint32_t BattleCmdFxCreate(uint32_t, uint32_t thread) {
  rex::GuestLocal<BattleFxShakeParams> block;
  block->velocity = Vec4{CommandFloat(thread, 4), CommandFloat(thread, 3), CommandFloat(thread, 2), 1.0f};
  block->damping = CommandFloat(thread, 0);
  block->stiffness = CommandFloat(thread, 1);
  BattleFxStart(uint32_t{kBattleFxShake}, uint64_t{0}, uint64_t{0}, block.address());
  return kScriptContinue;
}

uint32_t BattleCmdFxEnd(uint32_t, uint32_t) {
  BattleFxStart(uint32_t{kBattleFxShakesEnd}, uint64_t{0}, uint64_t{0}, 0u);
  return kScriptContinue;
}

uint32_t FighterCmdPlayVoice(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "voice",
                   [&](uint32_t fighter, FighterWork&) { FighterPlayVoice(fighter, CommandWord(thread, 0)); });
}

// Fighter address 0 is passed in place of a fighter, so there is no player word and the sound is
// the only operand.
uint32_t BattleCmdPlaySound(uint32_t, uint32_t thread) {
  FighterPlaySound(0u, CommandWord(thread, 0));
  return kScriptContinue;
}

uint32_t FighterCmdPlaySound(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "sound",
                   [&](uint32_t fighter, FighterWork&) { FighterPlaySound(fighter, CommandWord(thread, 0)); });
}

uint32_t FighterCmdStopVoice(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "stop voice", [](uint32_t fighter, FighterWork&) { FighterStopVoice(fighter, 0); });
}

uint32_t StreamCmdPlay(uint32_t, uint32_t thread) {
  const int32_t index = CommandWord(thread, 0);
  const int32_t source = CommandWord(thread, 1);
  // Set first so that every early return below leaves -1 in the script's result; the channel
  // replaces it only once the stream has been handed over.
  IntResult(thread, kNoStreamChannel);
  BattleWork* battle = BattleWorkGet();
  if (battle == nullptr) {
    BattleLog().error("battle: the script command stream play runs outside a battle; ignored");
    return kScriptContinue;
  }
  int32_t channel = kScriptStreamChannel;
  int32_t row = 0;
  // Source 105 means row 5 on channel 3. Below 100 the source is a player word: source 1 means
  // channel 2 and the row of that fighter's character. Anything else below 100 is logged by
  // ScriptCommandFighter and starts nothing.
  if (source >= kStreamRowSource) {
    row = source - kStreamRowSource;
  } else {
    const uint32_t fighter = ScriptCommandFighter(source, "stream play");
    if (fighter == 0u) return kScriptContinue;
    const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
    channel = f.player_index == 0 ? 1 : 2;
    row = f.character;
  }
  const int32_t entry = StreamEntry(row, index);
  if (entry < 0) return kScriptContinue;
  // The channel is paused before it gets the new entry and is then marked held; StreamCmdResume
  // later lifts the pause and clears the mark.
  SoundCalls().StreamPause(channel, 1);
  SoundCalls().StreamPlay(channel, static_cast<uint32_t>(entry), 0);
  battle->stream_pause_marks[channel] = kStreamHeld;
  // What is kept is the table position, index and row, and not the entry value that was looked up
  // from it.
  battle->stream_pause_entries[channel] = static_cast<int16_t>(index);
  battle->stream_pause_rows[channel] = static_cast<int16_t>(row);
  IntResult(thread, channel);
  return kScriptContinue;
}

uint32_t StreamCmdResume(uint32_t, uint32_t thread) {
  const int32_t channel = CommandWord(thread, 0);
  if (!BattleStreamChannel(channel, "stream resume")) return kScriptContinue;
  SoundCalls().StreamPause(channel, 0);
  // The pause is lifted even when no battle exists; only the mark needs one.
  if (BattleWork* battle = BattleWorkGet()) battle->stream_pause_marks[channel] = kStreamReleased;
  return kScriptContinue;
}

// Indexes no battle array, so the channel word goes to the sound service without the range check
// that StreamCmdResume makes.
uint32_t StreamCmdStop(uint32_t, uint32_t thread) {
  SoundCalls().StreamStop(CommandWord(thread, 0));
  return kScriptContinue;
}

// Scales the script's volume by a player setting chosen by channel: volumes[0] for channel 0,
// volumes[2] for the two fighter channels and volumes[1] for channel 3. With volumes[2] at 0.5, a
// volume of 0.8 on channel 2 is sent as 0.4. Any other channel keeps the factor 1.0.
uint32_t StreamCmdSetVolume(uint32_t, uint32_t thread) {
  const int32_t channel = CommandWord(thread, 1);
  const auto& volumes = gGameState->settings.volumes;
  float factor = 1.0f;
  if (channel == 0) factor = volumes[0];
  if (channel == 1 || channel == 2) factor = volumes[2];
  if (channel == kScriptStreamChannel) factor = volumes[1];
  SoundCalls().StreamSetVolume(channel, CommandFloat(thread, 0) * factor);
  return kScriptContinue;
}

REX_FUNC(BattleCmdFxPreset);
REX_FUNC(BattleCmdSetFxVector);
REX_FUNC(BattleCmdFxConfigure);
REX_FUNC(BattleCmdFxCreate);
REX_FUNC(BattleCmdFxEnd);
REX_FUNC(FighterCmdPlayVoice);
REX_FUNC(BattleCmdPlaySound);
REX_FUNC(FighterCmdPlaySound);
REX_FUNC(FighterCmdStopVoice);
REX_FUNC(StreamCmdPlay);
REX_FUNC(StreamCmdResume);
REX_FUNC(StreamCmdStop);
REX_FUNC(StreamCmdSetVolume);
