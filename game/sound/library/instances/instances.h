// The operations on the instance table. An index outside 0..191 gives
// kSoundLibBadInstance unless a routine says otherwise.
#pragma once

#include <cstdint>

// [SoundInstanceTableInit] Caller values at their defaults, no group limits
// (every start fails until SoundLibInstanceSetGroups), every instance reset
// and free; returns the table.
uint32_t SoundLibInstanceTableInit(uint32_t table);
// [SoundInstanceClassesSet] Copies n limits and n modes; kSoundLibBadGroup for
// n outside 0..64, kSoundLibFailed for a null list.
uint32_t SoundLibInstanceSetGroups(uint32_t table, uint32_t limits, uint32_t modes, int32_t count);
// The group's limit (> 0); kSoundLibBadGroup outside the group count,
// kSoundLibGroupClosed for a limit that is not positive.
int32_t SoundLibInstanceGroupLimit(uint32_t table, int32_t group);
// [SoundInstanceAlloc, SoundInstanceAllocScaled] Starts an instance of the
// sound (its parameter record) in `group` (-1: the sound's default group),
// its priority below 1000 scaled by `factor`: the index, kSoundLibNotDrawn
// when the play probability says no, or an error of SoundLibInstanceAlloc.
int32_t SoundLibInstanceBeginPlain(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter,
                                   int32_t group);
int32_t SoundLibInstanceBeginScaled(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter,
                                    int32_t group, float factor);
int32_t SoundLibInstanceBegin(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter, int32_t group,
                              float factor);
// Chooses an instance for priority p in group g among indexes lo..hi under
// the group's limit, stealing from the least important when none is free.
int32_t SoundLibInstanceAlloc(uint32_t table, int32_t lo, int32_t hi, int32_t priority, int32_t group);
// [SoundInstanceReset] Resets instance `index` (state 6 stays); no index check.
uint32_t SoundLibInstanceReset(uint32_t table, int32_t index);
// [SoundInstanceCut]
uint32_t SoundLibInstanceRelease(uint32_t table, int32_t index);
uint32_t SoundLibInstanceResetAll(uint32_t table);
// [SoundInstanceRelease] States 0 and 3 reset, 6 kept, others stopping (4).
uint32_t SoundLibInstanceStop(uint32_t table, int32_t index);
// [SoundInstancePause] Pauses on request; kSoundLibFailed when paused on
// request already or not pausable (the pause word is then as it was).
uint32_t SoundLibInstancePause(uint32_t table, int32_t index);
uint32_t SoundLibInstancePauseAuto(uint32_t table, int32_t index);
// 1 when the instance can be paused in `mode` (1: the pause-all mode); no index check.
uint32_t SoundLibInstanceCanPause(uint32_t table, int32_t index, uint32_t mode);
// [SoundInstanceSync] Follows the state of voice `index`.
uint32_t SoundLibInstanceSyncVoice(uint32_t table, int32_t index, uint32_t queued, uint32_t set_up);
// [SoundInstanceTimers]
uint32_t SoundLibInstanceTick(uint32_t table, uint32_t elapsed);
// [SoundInstanceUnholdAll]
uint32_t SoundLibInstanceClearHeld(uint32_t table);
// [SoundInstancesAllIdle] 1 when every instance is in state 0, 3 or 6.
uint32_t SoundLibInstanceAllIdle(uint32_t table);
// [SoundInstanceIsPaused] 1 in state 5, else 0 (also for a bad index).
uint32_t SoundLibInstanceIsPaused(uint32_t table, int32_t index);
// [SoundInstanceState]
uint32_t SoundLibInstanceGetState(uint32_t table, int32_t index, uint32_t out);
// [SoundInstanceSlot] The slot, -1 for a bad index.
int32_t SoundLibInstanceGetSlot(uint32_t table, int32_t index);
// [SoundInstanceElement] The parameter record, 0 for a bad index.
uint32_t SoundLibInstanceGetSound(uint32_t table, int32_t index);
// [SoundInstanceChannels] The channel count, 0 for a bad index.
int32_t SoundLibInstanceGetChannels(uint32_t table, int32_t index);
// [SoundInstanceLoad, SoundInstanceStore] The 364 bytes of an instance.
uint32_t SoundLibInstanceLoad(uint32_t table, int32_t index, uint32_t destination);
uint32_t SoundLibInstanceStore(uint32_t table, int32_t index, uint32_t source);
// [SoundInstanceGetVolume, SoundInstanceSetVolume, SoundInstanceSetPan, SoundInstanceSetPitch]
uint32_t SoundLibInstanceGetVolume(uint32_t table, int32_t index, uint32_t out);
uint32_t SoundLibInstanceSetVolume(uint32_t table, int32_t index, float volume);
uint32_t SoundLibInstanceSetOffset(uint32_t table, int32_t index, float offset);
uint32_t SoundLibInstanceSetMode(uint32_t table, int32_t index, int32_t mode);
