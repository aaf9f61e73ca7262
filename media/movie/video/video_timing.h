// Picture timing of the video side: presentation times carried from the
// stream's time stamps by temporal references, SMPTE 12M time codes (with
// drop-frame numbering at 29.97 and 59.94 pictures per second) made from
// ticks, advanced by fields and built from the decoder's information block.
// Times are 90 kHz ticks; rates are thousandths of a picture per second.
#pragma once

#include <cstdint>

// pictures x 90,000,000 / rate; 0 when the rate is 0.
int64_t MediaFramesToTicks(int32_t pictures, int32_t rate);
// The whole pictures per second that time codes of the rate code count (0 for an unknown code).
int32_t MediaTimecodeWholeRate(int32_t rate_code);
// The time code (a MovieTimecode) of `ticks` for the picture of temporal reference tr.
void MediaTicksToTimecode(int64_t ticks, int32_t rate_code, int32_t drop_flag, int32_t temporal_reference,
                          uint32_t out);
// The time code after `in`'s picture and fields.
void MediaTimecodeAdvance(uint32_t in, uint32_t out);
// The block's time code, temporal reference and field count, field offset 0.
void MediaMakeTimecode(uint32_t block, uint32_t out);
// The presentation time of the block's picture from its stamp (a MediaStampEntry, time -1 when none) and
// the stamp state; *out_stamp_time (guest s64) the stamp's time when the stamp is new. -1 while no stamp
// has set the time base.
int64_t MediaMovieVideoComputePts(uint32_t timing, uint32_t stamp_state, uint32_t block, uint32_t stamp,
                                  int32_t group_changed, uint32_t out_stamp_time, int32_t rate);
