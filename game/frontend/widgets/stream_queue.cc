/*
 * Feeds one sound stream channel from a first-in, first-out array in a task's own work area.
 * Callers create the task and push entries through its address; the task's state takes the front
 * entry once the channel is free and the wait has run out. Whatever changes the array must keep
 * entries 0 to count - 1 in play order.
 */
#include "game/frontend/widgets/stream_queue.h"

#include <algorithm>

#include "game/core/tasks/task_create_named.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/sound/sound_service.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

StreamQueueWork& StreamQueueWorkOf(uint32_t task) {
  return *rex::GuestPtr<StreamQueueWork>(task + kSpriteTaskWorkOffset);
}

// The channel is idle or at its play end, or its stream failed (logged), which the queue goes on from as from an end.
// One refresh decides: the failure is asked only of a channel that reads failed, so that a stream ending between two
// refreshes is seen over in the frame the queue counts it.
bool StreamQueueChannelFree(int32_t channel) {
  const int32_t status = SoundCalls().StreamRefreshStatus(channel);
  if (status == kMediaPlayerIdle || status == kMediaPlayerPlayEnd) return true;
  return status == kMediaPlayerError && SoundCalls().StreamFailed(channel) != 0;
}

}  // namespace

uint32_t StreamQueueStart(int32_t channel, uint32_t priority) {
  const uint32_t task =
      TaskCreateNamed(rex::GuestAddressOfFunction<&StreamQueueStateFeed>(), 0, priority & 0xFFFF,
                      widgets::kStreamQueueGroupBits, widgets::kStreamQueueClassBits, widgets::kStreamQueueName);
  if (task == 0) return 0;
  StreamQueueWork& w = StreamQueueWorkOf(task);
  w.channel = static_cast<uint8_t>(channel);
  w.count = 0;
  w.wait = 0;
  return task;
}

void StreamQueuePush(uint32_t task, uint32_t entry) {
  StreamQueueWork& w = StreamQueueWorkOf(task);
  // Tested before the write, because a full array has no slot at index count.
  if (w.count >= widgets::kStreamQueueCapacity) {
    rex::log::Get("frontend")
        .error("StreamQueuePush: the queue of channel {} is full ({} entries); entry {} is dropped", w.channel,
               widgets::kStreamQueueCapacity, entry & 0xFFFF);
    return;
  }
  w.entries[w.count] = static_cast<uint16_t>(entry);
  w.count = static_cast<uint8_t>(w.count + 1);
}

int32_t StreamQueueCount(uint32_t task) { return StreamQueueWorkOf(task).count; }

int32_t StreamQueueState(uint32_t task) { return SoundCalls().StreamRefreshStatus(StreamQueueWorkOf(task).channel); }

int32_t StreamQueueFailed(uint32_t task) { return SoundCalls().StreamFailed(StreamQueueWorkOf(task).channel); }

void StreamQueueStop(uint32_t task) {
  StreamQueueWork& w = StreamQueueWorkOf(task);
  SoundCalls().StreamStop(w.channel);
  w.count = 0;
  // With the wait at 0 the feed's max(0 - 1, 0) stays 0, so the next entry depends on the channel
  // alone.
  w.wait = 0;
}

void StreamQueueStateFeed(uint32_t task) {
  StreamQueueWork& w = StreamQueueWorkOf(task);
  const int32_t channel = w.channel;
  if (!StreamQueueChannelFree(channel)) return;
  // The wait runs down only in frames that find the channel free, even with nothing queued. A wait
  // of 10 reaches 0 on the tenth such frame, and that same frame may start an entry.
  w.wait = static_cast<int16_t>(std::max(w.wait - 1, 0));
  if (w.wait > 0 || w.count == 0) return;
  const GameSettings& settings = gGameState->settings;
  // The setting is read again at each start, so a changed volume is picked up here with the next
  // entry.
  SoundCalls().StreamSetVolume(
      channel, channel == 0 ? settings.volumes[kMusicVolumeSetting] : settings.volumes[kStreamVolumeSetting]);
  SoundCalls().StreamPlay(channel, w.entries[0], 0);
  SoundCalls().StreamPause(channel, 0);
  w.wait = widgets::kStreamQueueWaitFrames;
  w.count = static_cast<uint8_t>(w.count - 1);
  // The count is already lowered, so i + 1 stops at the last old entry: from 3 entries, 1 moves to
  // 0 and 2 to 1.
  for (uint32_t i = 0; i < w.count; ++i) w.entries[i] = w.entries[i + 1];
}

REX_FUNC(StreamQueueStart);
REX_FUNC(StreamQueuePush);
REX_FUNC(StreamQueueCount);
REX_FUNC(StreamQueueState);
REX_FUNC(StreamQueueFailed);
REX_FUNC(StreamQueueStop);
REX_FUNC(StreamQueueStateFeed);
