// The movie handle's frame pool: frame records claimed for decoding, marked
// decoded, chosen for showing in presentation order, numbered as they are
// shown, handed out through their picture slots and taken back; the end of
// the stream, the picture-size check and the buffer-area table.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieFrameNotHandedOut = 0xFF000F0E;   // the payload's slot is not handed out
inline constexpr uint32_t kMovieFrameNotLastHanded = 0xFF000F0F;  // not the frame handed out last
inline constexpr uint32_t kMovieFewBuffers = 0xFF000F1D;          // fewer buffers than handle word 48 + 3
inline constexpr uint32_t kMovieFrameNumberUnknown = 0xFF000F1F;  // no frame carries the display number
inline constexpr uint32_t kMovieFrameWithoutStamp = 0xFF000F33;   // the frame to hand out lacks a stamp
inline constexpr int32_t kMovieNumberingByDisplay = 2;

uint32_t MediaMovieFrameOfSlot(uint32_t handle, uint32_t payload);
uint32_t MediaMovieFrameByNumber(uint32_t handle, int32_t number);
uint32_t MediaMovieSlotOfFrame(uint32_t handle, uint32_t frame);
uint32_t MediaMovieSlotOfPayload(uint32_t payload);
// Marks the frame's slot handed out, remembers the frame and returns the payload.
uint32_t MediaMovieSlotTake(uint32_t handle, uint32_t frame);
void MediaMovieFrameSetFree(uint32_t frame);
void MediaMovieFrameSetDecoded(uint32_t frame);
void MediaMovieFrameSetDecodedKept(uint32_t frame);
void MediaMovieFrameReleaseShown(uint32_t frame);
void MediaMovieFrameReleaseKept(uint32_t frame);
void MediaMovieSetStreamEnd(uint32_t handle);
int32_t MediaMovieGetStreamEnd(uint32_t handle);
void MediaMovieMarkFramesFinal(uint32_t handle);
uint32_t MediaMovieFrameClaim(uint32_t handle);
// Ready frames not yet shown; -1 once the stream has ended and none is left.
int32_t MediaMovieCountWaitingFrames(uint32_t handle);
// 1 when a is null or b's order key is lower than a's.
uint32_t MediaMovieFrameIsEarlier(uint32_t a, uint32_t b);
// The ready frame to show next, or 0; the only ready frame is held back until
// another arrives, the stream ends, the frame is final or the override is set.
uint32_t MediaMovieNextFrame(uint32_t handle);
int32_t MediaMovieNextDisplayNumber(uint32_t handle);
// Hands the next due frame out: *payload_out its payload (0 when none), filled by fill(handle, payload).
uint32_t MediaMovieTakeFrame(uint32_t handle, uint32_t payload_out, uint32_t number_out, uint32_t fill);
uint32_t MediaMovieFindHandedFrame(uint32_t handle, uint32_t payload, uint32_t number_in, uint32_t frame_out,
                                   uint32_t slot_out);
uint32_t MediaMovieReleaseFrame(uint32_t handle, uint32_t payload, uint32_t number_in);
uint32_t MediaMovieReleaseFrameLocked(uint32_t handle, uint32_t payload, uint32_t number_in);
int32_t MediaMovieCheckPictureSize(uint32_t handle, int32_t width, int32_t height);
uint32_t MediaMovieSetBufferArea(uint32_t handle, uint32_t base, int32_t count, int32_t size);
uint32_t MediaMovieApplyBufferArea(uint32_t handle);
