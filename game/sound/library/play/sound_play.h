// The sound library's play interface: plays by (slot, entry) answered with an
// instance id, the stops and queries by id, the fades that move an id's
// volume, voice starts and the per-frame update. Every entry runs on the
// library's thread and answers kSoundLibNotStarted before SoundLibInit.
#pragma once

#include <cstdint>

// Plays entry `entry` of the bank in `slot` with the caller's volume (not
// negative), pan and pitch offset: takes the next instance id into `out_id`,
// walks the entry's chain, queues delayed starts and starts the others.
// kSoundLibNegativeVolume (no id taken); kSoundLibNullId (the id is taken);
// the slot and entry codes; kSoundLibChainTooShort; kSoundLibFailed for a
// 33rd start at once or a start that finds the pending list full; a voice
// start's code.
uint32_t SoundLibPlay(int32_t slot, int32_t entry, int32_t pitch_offset, uint32_t out_id, float volume, float pan);
// The walk of SoundLibPlay without the voice starts: the requests prepared go
// to the manager's start requests, their number to `out_count` (on success).
uint32_t SoundPlayEntry(int32_t slot, int32_t entry, int32_t group, int32_t pitch_offset, uint32_t out_id,
                        uint32_t out_count, float volume, float pan, float send_offset, float bound_a, float bound_b);

inline constexpr uint32_t kSoundStopCut = 0;
inline constexpr uint32_t kSoundStopRelease = 1;
// Stops every instance with the id (release: its fade-out runs; cut: at once)
// and drops or releases its queued starts; kSoundLibNoInstance when the id is
// 0 or neither an instance nor a queued start carries it.
uint32_t SoundLibStopInstances(uint32_t id, uint32_t mode);
uint32_t SoundLibStopRelease(uint32_t id);
uint32_t SoundLibStopCut(uint32_t id);
// 1 when an instance or a queued start carries the id, else 0.
uint32_t SoundLibInstanceExists(uint32_t id);
// 1 when the lowest instance with the id is releasing, else 0.
uint32_t SoundLibInstanceIsEnded(uint32_t id);
// [SoundLibSetVolumeById] The caller volume of every instance and queued
// start with the id; kSoundLibNegativeVolume, kSoundLibNoInstance.
uint32_t SoundLibSetInstanceVolume(uint32_t id, float volume);
uint32_t SoundLibSetInstancePan(uint32_t id, float pan);
uint32_t SoundLibSetInstancePitch(uint32_t id, int32_t pitch_offset);
// [SoundLibGetVolumeById] The caller volume of the lowest instance with the
// id into the f32 at `out`; kSoundLibNoInstance.
uint32_t SoundLibGetInstanceVolume(uint32_t id, uint32_t out);

// Starts the voice of the request's instance: its send, its source voice for
// the entry's wave, volume, pitch, filters and matrix, then plays it (or
// holds it paused when the library pauses what it starts). The wave lookup's
// code; kSoundLibFailed without a voice; kSoundLibUnsupportedWave,
// kSoundLibOutranked (-4) or kSoundLibFailed when the source voice is refused.
uint32_t SoundVoiceStart(uint32_t request);
// The per-frame update, `elapsed` ms after the last: fades, category ramps
// and fades, metering and ducking, instance clocks, the queued starts' clock
// and the starts that are due (32 at most), the voices polled, changed bus
// presets applied, and every voice given its instance's parameters (stopped
// at the end of its fade-out); the 3D positioning's time last.
// kSoundLibFailed for 0 ms, kSoundLibNotStarted.
uint32_t SoundLibUpdate(int32_t elapsed);
