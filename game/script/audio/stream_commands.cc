#include "game/script/audio/stream_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/script_load_queue.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_data_text.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The plays pass no give-up policy: a busy channel is restarted, and a
// request for a free channel takes channel 0 when none is free.
constexpr int32_t kStreamRestartPolicy = 0;

// Where a command's stream comes from: word 0 is a file-name offset or an archive entry.
enum class StreamSource { kFile, kEntry };

// Channel 0 takes its own volume setting; every other value (-1 too) the streams' setting.
void SetConfiguredVolume(int32_t channel) {
  const uint32_t setting = channel == kMusicChannel ? kMusicVolumeSetting : kStreamVolumeSetting;
  SoundCalls().StreamSetVolume(channel, static_cast<float>(gGameState->settings.volumes[setting]));
}

// Starts the stream of word 0 on the channel of word 1; the channel used, or
// the failure value. A file name must end inside the script's data and stay
// inside the game data; a refused name starts nothing and gives -1.
int32_t StartStream(uint32_t thread, StreamSource source, std::string_view command) {
  const int32_t channel = CommandWord(thread, 1);
  const int32_t word = CommandWord(thread, 0);
  if (source == StreamSource::kEntry) {
    return SoundCalls().StreamPlay(channel, static_cast<uint32_t>(word), kStreamRestartPolicy);
  }
  const ScriptThread& record = ScriptThreadAt(thread);
  const std::optional<std::string> name = ScriptDataText(record, word);
  if (!name) {
    rex::log::Get("script").error("{}: no file name ends inside the script's data at offset {:#x}; nothing starts",
                                  command, word);
    return kStreamNoChannel;
  }
  if (!ScriptPathStaysInGameData(*name)) {
    rex::log::Get("script").error("{}: \"{}\" leaves the game data; nothing starts", command, *name);
    return kStreamNoChannel;
  }
  const uint32_t address = record.v[kRegDataStart] + static_cast<uint32_t>(word);
  return SoundCalls().StreamPlayFileByName(channel, address, kStreamRestartPolicy);
}

uint32_t Play(uint32_t thread, StreamSource source, std::string_view command) {
  SetConfiguredVolume(CommandWord(thread, 1));
  ScriptThreadAt(thread).v[0] = static_cast<uint32_t>(StartStream(thread, source, command));
  return kScriptContinue;
}

// The stream is paused as soon as it starts; a failed start leaves no channel to pause.
uint32_t Prepare(uint32_t thread, StreamSource source, std::string_view command) {
  const int32_t channel = StartStream(thread, source, command);
  ScriptThreadAt(thread).v[0] = static_cast<uint32_t>(channel);
  if (channel < 0) {
    rex::log::Get("script").error("{}: the start gave {}, no channel; nothing is paused", command, channel);
  } else {
    SoundCalls().StreamPause(channel, 1);
  }
  return kScriptContinue;
}

}  // namespace

uint32_t EventCmdStreamPlayFile(uint32_t, uint32_t thread) {
  return Play(thread, StreamSource::kFile, "EventCmdStreamPlayFile");
}
REX_FUNC_AT(EventCmdStreamPlayFile, 0x8214FE78);

uint32_t EventCmdStreamPlayEntry(uint32_t, uint32_t thread) {
  return Play(thread, StreamSource::kEntry, "EventCmdStreamPlayEntry");
}
REX_FUNC_AT(EventCmdStreamPlayEntry, 0x8214FEF8);

uint32_t EventCmdStreamPrepareFile(uint32_t, uint32_t thread) {
  return Prepare(thread, StreamSource::kFile, "EventCmdStreamPrepareFile");
}
REX_FUNC_AT(EventCmdStreamPrepareFile, 0x8214FFD0);

uint32_t EventCmdStreamPrepareEntry(uint32_t, uint32_t thread) {
  return Prepare(thread, StreamSource::kEntry, "EventCmdStreamPrepareEntry");
}
REX_FUNC_AT(EventCmdStreamPrepareEntry, 0x82150028);

uint32_t EventCmdStreamResume(uint32_t, uint32_t thread) {
  const int32_t channel = CommandWord(thread, 0);
  SetConfiguredVolume(channel);
  if (channel < 0) {
    rex::log::Get("script").error("EventCmdStreamResume: {} is no channel; nothing is resumed", channel);
  } else {
    SoundCalls().StreamPause(channel, 0);
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStreamResume, 0x82150078);

uint32_t EventCmdStreamSetVolume(uint32_t, uint32_t thread) {
  SoundCalls().StreamSetVolume(CommandWord(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdStreamSetVolume, 0x821501A0);
