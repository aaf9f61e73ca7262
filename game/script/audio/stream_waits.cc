// The stream commands that hold the thread: the release of a prepared stream
// once it plays, and the waits until a stream is over.
#include <bit>

#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/script/audio/stream_commands.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

const ScriptContext& CallingContext(uint32_t work) { return *rex::GuestPtr<ScriptContext>(ScriptWorkAt(work).context); }

bool ContextPaused(uint32_t work) { return CallingContext(work).state == kScriptStatePaused; }

uint32_t Release(uint32_t work) {
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}

// The volume a released stream plays at: channel 0 its own setting, scaled
// (in double precision) unless the context belongs to kUnscaledMusicOwner;
// every other channel the streams' setting.
float ReleaseVolume(uint32_t work, int32_t channel) {
  const GameSettings& settings = gGameState->settings;
  if (channel != kMusicChannel) return settings.volumes[kStreamVolumeSetting];
  const float music = settings.volumes[kMusicVolumeSetting];
  if (CallingContext(work).owner == kUnscaledMusicOwner) return music;
  const double scale = std::bit_cast<double>(rex::Load<uint64_t>(kStreamMusicScaleAddress));
  return static_cast<float>(static_cast<double>(music) * scale);
}

// Holds the thread on EventHookStreamWait until the channel's stream is over.
uint32_t WaitOn(uint32_t work, int32_t channel) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.counter = channel;
  held.pre_hook_b = rex::GuestAddressOfFunction<&EventHookStreamWait>();
  return kScriptWaitResume;
}

// A play-and-wait waits on the channel its start used; a failed start leaves
// nothing to wait for, and the thread goes on in the next frame.
uint32_t PlayThenWait(uint32_t work, uint32_t thread, uint32_t (*play)(uint32_t, uint32_t)) {
  play(work, thread);
  const int32_t channel = static_cast<int32_t>(ScriptThreadAt(thread).v[0].Get());
  if (channel < 0) return kScriptWaitResume;
  return WaitOn(work, channel);
}

// A stream is over when its channel is idle or at its play end, or when its player failed.
bool StreamOver(int32_t channel) {
  if (SoundCalls().StreamIsStopped(channel) != 0) return true;
  return channel >= 0 && SoundCalls().StreamRefreshStatus(channel) == kMediaPlayerError;
}

}  // namespace

uint32_t EventHookStreamStart(uint32_t work, uint32_t thread) {
  if (ContextPaused(work)) return kScriptWaitResume;
  const int32_t channel = CommandWord(thread, 0);
  if (channel < 0) {
    rex::log::Get("script").error("EventCmdStreamStartWhenPlaying: {} is no channel; nothing is released", channel);
    return Release(work);
  }
  if (SoundCalls().StreamIsPlaying(channel) == 0) return kScriptWaitResume;
  SoundCalls().StreamSetVolume(channel, ReleaseVolume(work, channel));
  SoundCalls().StreamPause(channel, 0);
  return Release(work);
}
REX_FUNC_AT(EventHookStreamStart, 0x821500D8);

uint32_t EventCmdStreamStartWhenPlaying(uint32_t work, uint32_t thread) {
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookStreamStart>();
  return EventHookStreamStart(work, thread);
}
REX_FUNC_AT(EventCmdStreamStartWhenPlaying, 0x82153E28);

uint32_t EventHookStreamWait(uint32_t work, uint32_t) {
  if (ContextPaused(work)) return kScriptWaitResume;
  if (!StreamOver(ScriptWorkAt(work).counter)) return kScriptWaitResume;
  return Release(work);
}
REX_FUNC_AT(EventHookStreamWait, 0x8214FF70);

uint32_t EventCmdStreamPlayFileWait(uint32_t work, uint32_t thread) {
  return PlayThenWait(work, thread, EventCmdStreamPlayFile);
}
REX_FUNC_AT(EventCmdStreamPlayFileWait, 0x82153CE8);

uint32_t EventCmdStreamPlayEntryWait(uint32_t work, uint32_t thread) {
  return PlayThenWait(work, thread, EventCmdStreamPlayEntry);
}
REX_FUNC_AT(EventCmdStreamPlayEntryWait, 0x82153D60);

uint32_t EventCmdStreamWait(uint32_t work, uint32_t thread) {
  const int32_t channel = CommandWord(thread, 0);
  if (channel < kStreamEveryChannel) {
    rex::log::Get("script").error("EventCmdStreamWait: {} is no channel; nothing is waited for", channel);
    return kScriptContinue;
  }
  if (SoundCalls().StreamIsStopped(channel) != 0) return kScriptContinue;
  return WaitOn(work, channel);
}
REX_FUNC_AT(EventCmdStreamWait, 0x82153DD0);
