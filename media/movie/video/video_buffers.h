// The frame buffers of the video side: laid out once from the first sequence
// header over the set-up block's configuration (maximum picture, reference
// area, frame count, optional work area), the two reference frames' planes,
// the frame records' buffers, and the readiness level from the stream's
// start amount.
#pragma once

#include <cstdint>

inline constexpr uint32_t kMovieVideoNoBitRate = 0xFF000F16;
inline constexpr uint32_t kMovieVideoLayoutTooSmall = 0xFF000F17;
inline constexpr int32_t kMovieParamLevelFromStart = 60;
inline constexpr uint32_t kMovieFrameExtraBytes = 128;

// The bytes of one frame of a w x h picture: the luma plane and two chroma planes.
uint32_t MediaMovieVideoFrameBytes(int32_t width, int32_t height);
// The planes of the frame buffer at `address` for a picture `width` x `height` (a MediaVdecPictureBuffer).
void MediaMovieVideoPlanes(uint32_t address, int32_t width, int32_t height, uint32_t out);
// Once per handle: reads the bit rate and stream parameters, sets the readiness level, lays the buffers out.
uint32_t MediaMovieVideoSetupBuffers(uint32_t movie, uint32_t decoder, uint32_t block);
uint32_t MediaMovieVideoLayoutBuffers(uint32_t movie);
