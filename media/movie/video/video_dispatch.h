// What happens to each unit the finder reports: headers go to the decoder,
// a picture's slices to the picture path, unwanted bytes are discarded, and
// a sequence end ends the video, continues with the next sequence (moving the
// time base on) or is stepped over; the end-of-video tests.
#pragma once

#include <cstdint>

inline constexpr int32_t kMovieParamStepOverEnd = 57;
inline constexpr int32_t kMovieParamMaxPictures = 76;
inline constexpr int32_t kMovieParamMaxGroup = 77;
inline constexpr int32_t kMovieVideoClassesAll = 204;

// *out_continue (guest s32) 1 when the feed should look for the next unit in this pass. 0 or a step's error.
uint32_t MediaMovieVideoDispatchUnit(uint32_t movie, int32_t length, int32_t unit_class, int32_t skip, int32_t position,
                                     uint32_t out_continue);
int32_t MediaMovieVideoStopTest(uint32_t movie, int32_t length, int32_t unit_class);
int32_t MediaMovieVideoLimitReached(uint32_t movie);
void MediaMovieVideoKeepLastTime(uint32_t movie);
int32_t MediaMovieVideoSequenceEnd(uint32_t movie, uint32_t buffer);
int32_t MediaMovieVideoRebase(uint32_t movie);
void MediaMovieVideoSkipEndCodes(uint32_t movie, uint32_t buffer);
// The ended sequence's length in counts: from the audio clock's queue, or from the newest time code.
int32_t MediaMovieVideoAudioTime(uint32_t movie);
int32_t MediaMovieVideoTimecodeTime(uint32_t movie);
