// The time codes and time records of the video side's pictures: the order
// table of field counts by temporal reference, the current picture's time
// code from its presentation time or carried from the newest record, the
// origin, newest and current records, the first picture time, and the
// times a frame record keeps.
#pragma once

#include <cstdint>

inline constexpr int32_t kMovieParamTimecodesStarted = 52;
inline constexpr int32_t kMovieParamTimecodeInterval = 53;
inline constexpr int32_t kMovieNoFirstTime = 0x7FFFFFFF;

// Resets the timing record and the stamp state for a new movie.
void MediaMovieVideoResetTimes(uint32_t movie);
// The presentation time (ticks, -1 unknown) of the picture whose start code is at picture_start (0 = none),
// from the video slot's stamp of that address; *out_stamp_time the stamp's time when it is new, else -1.
void MediaMovieVideoPictureTime(uint32_t movie, uint32_t block, uint32_t picture_start, uint32_t out_pts,
                                uint32_t out_stamp_time, int32_t group_changed);
void MediaMovieVideoTrackOrder(uint32_t movie, uint32_t block, int32_t group_changed);
void MediaMovieVideoUpdateTimecode(uint32_t movie, uint32_t block, int64_t presentation_time, int32_t group_changed);
void MediaMovieVideoComputeTimecode(uint32_t movie, uint32_t block, int64_t presentation_time, int32_t group_changed);
int32_t MediaMovieVideoTimecodeDue(uint32_t movie, uint32_t block);
void MediaMovieVideoFirstTimecode(uint32_t movie, uint32_t block);
void MediaMovieVideoLastTimecode(uint32_t movie, uint32_t block);
void MediaMovieVideoFirstTime(uint32_t movie);
// `record` a MovieFrameRecord.
void MediaMovieVideoStampReference(uint32_t movie, uint32_t record);
void MediaMovieVideoRecordTimes(uint32_t movie, uint32_t record);
void MediaMovieVideoStampPicture(uint32_t movie, uint32_t record);
