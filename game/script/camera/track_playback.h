// Playback of one entry of a loaded camera or light track: a start command
// sets the time, evaluates the first frame, advances the thread's time cursor
// by the entry's length and holds the thread with its pre hook B; the hook
// steps the time each frame by the slot's time step, wraps or stops at the
// entry's ends and evaluates the track. A camera is evaluated by queueing a
// camera-track event object (EventObjCameraApply runs it later in the frame),
// a light by applying the light track to its scene light at once.
//
// Stack words: 0 play count (1 once, n times, -1 without end), 1 track entry,
// 2 camera (0..3) or light (0..14). The hooks read word 2 again each frame. A
// number outside its table, a track that is not loaded or refused, and an
// entry the track does not hold are refused (logged): the command returns 1
// without holding the thread, a hook ends the playback.
#pragma once

#include <cstdint>

// Result 3 when playing.
uint32_t EventCmdCameraTrackPlay(uint32_t work, uint32_t thread);
uint32_t EventCmdLightTrackPlay(uint32_t work, uint32_t thread);
// Pre hook B: 3 while playing, 1 (the hook cleared) when done.
uint32_t EventHookCameraTrack(uint32_t work, uint32_t thread);
uint32_t EventHookLightTrack(uint32_t work, uint32_t thread);
