// The stream queue: a task that plays archive entries of the sound archive one
// after another on one stream channel. It starts the oldest queued entry when
// the channel is idle or has played to its end and ten frames with that status
// have passed since the previous start, at the game state's volume for the
// channel (music for channel 0, voice for the others). A stream whose player
// failed counts as played to its end (StreamFailed logs it).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of the task (task +48).
struct StreamQueueWork {
  uint8_t channel;                // +0
  uint8_t count;                  // +1 queued entries
  rex::be<int16_t> wait;          // +2 frames before the next start
  rex::be<uint16_t> entries[38];  // +4 oldest first, up to the end of the task's user area
};
REX_CHECK_OFFSET(StreamQueueWork, entries, 4);
REX_CHECK_SIZE(StreamQueueWork, 80);

// Creates the queue on `channel` at priority (priority & 0xFFFF), empty; the
// task, or 0 (logged) when none could be made.
uint32_t StreamQueueStart(int32_t channel, uint32_t priority);
// Queues the entry (its low 16 bits) behind the others; a 39th is refused (logged).
void StreamQueuePush(uint32_t task, uint32_t entry);
// The number of queued entries.
int32_t StreamQueueCount(uint32_t task);
// The channel's stream status (0 idle, 5 played to its end, 6 failed, others while a stream starts or plays).
int32_t StreamQueueState(uint32_t task);
// 1 when the channel's player failed on its stream (StreamFailed, which logs it): the stream counts as played.
int32_t StreamQueueFailed(uint32_t task);
// Stops the channel and empties the queue; the next entry pushed starts without a wait.
void StreamQueueStop(uint32_t task);
// The task state.
void StreamQueueStateFeed(uint32_t task);
