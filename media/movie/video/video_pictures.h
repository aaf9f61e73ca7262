// The picture path of the video side: whether a picture whose header was
// accepted is decoded or skipped (on request, by type, by the decoder's drop
// test, by the skip level after a lost reference, by lateness against the
// clock), skipping it, and decoding it into a frame record with its
// references, numbers, marks and times.
#pragma once

#include <cstdint>

inline constexpr int32_t kMovieParamSkipAll = 47;
inline constexpr int32_t kMovieParamDecodeAll = 39;
inline constexpr int32_t kMovieParamNoDropTest = 7;
inline constexpr int32_t kMovieParamIOnlyUntilFirstTime = 73;

// `chunk` = {address, length} of the picture's data. 1 = skip the picture.
int32_t MediaMovieVideoSkipDecision(uint32_t movie, uint32_t chunk);
int32_t MediaMovieVideoTypeDisabled(uint32_t movie, int32_t type);
int32_t MediaMovieVideoDropTest(uint32_t movie, int32_t type, uint32_t chunk);
int32_t MediaMovieVideoSkipByLevel(uint32_t movie, int32_t type);
int32_t MediaMovieVideoLateTest(uint32_t movie, int32_t type);
void MediaMovieVideoUpdateSkipLevel(uint32_t movie, uint32_t block, int32_t skipped);
void MediaMovieVideoNextSkipLevel(uint32_t movie);
// `buffer` the video slot's stream buffer. 0 or an error.
uint32_t MediaMovieVideoSkipPicture(uint32_t movie, uint32_t buffer);
uint32_t MediaMovieVideoDecodePicture(uint32_t movie, uint32_t buffer);
// The output frame record (*out_record) and the decoder's output descriptor (a MediaVdecOutputFrame); -1 when
// no frame record is free.
int32_t MediaMovieVideoPrepareOutput(uint32_t movie, uint32_t block, uint32_t descriptor, uint32_t out_record);
// Reference-mark offsets of play mode 3 for the picture type.
void MediaMovieVideoSeekOffsets(uint32_t movie, int32_t type, uint32_t out_a, uint32_t out_b);
