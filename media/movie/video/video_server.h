// The video side's service pass: one call advances it by as much work as the
// buffered data allows: the decoder hint of the movie header, the header
// block decoded once, the end marker after the last input byte, the unit
// feed, readiness (preroll) and the end of the video output.
#pragma once

#include <cstdint>

inline constexpr int32_t kMovieParamHeaderHint = 28;
inline constexpr int32_t kMovieParamEndMarker = 89;
inline constexpr uint32_t kMovieVideoBadParam = 0xFF000F12;
inline constexpr uint32_t kMovieVideoBadHandle = 0xFF000181;
inline constexpr int32_t kMovieVideoVariableBitRate = 0x3FFFF;
// The sequence end code, appended once the input has ended so the last picture has a boundary after it.
inline constexpr uint8_t kMovieVideoEndMarker[4] = {0x00, 0x00, 0x01, 0xB7};

uint32_t MediaMovieVideoServer(uint32_t movie);
uint32_t MediaMovieVideoStep(uint32_t movie);
uint32_t MediaMovieVideoFeedLoop(uint32_t movie);
void MediaMovieVideoApplyHeaderParam(uint32_t movie);
uint32_t MediaMovieVideoSetDecoderParam(uint32_t movie, int32_t parameter, int32_t value);
void MediaMovieVideoDecodeHeaderBuffer(uint32_t movie);
void MediaMovieVideoAppendEndCode(uint32_t movie);
void MediaMovieVideoCheckReady(uint32_t movie);
void MediaMovieVideoCheckFinished(uint32_t movie);
int32_t MediaMovieVideoInputEnded(uint32_t movie);
int32_t MediaMovieVideoOutputEnded(uint32_t movie);
void MediaMovieVideoSetOutputEnded(uint32_t movie, int32_t value);
void MediaMovieVideoUpdateByteTotal(uint32_t movie);
