// The system-stream demultiplexer: a pool of handles in the caller's work
// area that split an MPEG-1 system stream into pack, system and packet
// headers. A parse consumes any run of pack and system headers and the header
// of at most one packet, and leaves the payload in the caller's data right
// behind the consumed bytes. No lock is taken: each handle, and the pool, is
// used from one thread at a time.
#pragma once

#include <cstdint>

#include "media/demux/demux_records.h"

// Result codes (0xFF 02 gg nn).
inline constexpr uint32_t kMediaDemuxBadHandleSetError = 0xFF020101;
inline constexpr uint32_t kMediaDemuxBadHandleRelease = 0xFF020103;
inline constexpr uint32_t kMediaDemuxBadHandlePackInfo = 0xFF020201;
inline constexpr uint32_t kMediaDemuxBadHandleStreamInfo = 0xFF020202;
inline constexpr uint32_t kMediaDemuxBadHandlePacketInfo = 0xFF020203;
inline constexpr uint32_t kMediaDemuxBadHandleParse = 0xFF020301;
inline constexpr uint32_t kMediaDemuxMpeg2Pack = 0xFF020302;       // a pack header of the MPEG-2 form
inline constexpr uint32_t kMediaDemuxTooManyStreams = 0xFF020303;  // a system header of more than 48 streams

// Lays out `count` free handles in `area` (MediaDemuxPoolBytes(count) bytes); 0.
uint32_t MediaDemuxInit(int32_t count, uint32_t area);
// Releases every handle in use.
void MediaDemuxFinish();
// A new handle, 0 when every one is in use.
uint32_t MediaDemuxCreate();
uint32_t MediaDemuxRelease(uint32_t handle);
// Handle 0 sets the pool's record, which takes the reports that have no handle.
uint32_t MediaDemuxSetErrorCallback(uint32_t handle, uint32_t callback, uint32_t user);
// The callback setters answer -1 for an invalid handle, without a report.
int32_t MediaDemuxSetSystemHeaderCallback(uint32_t handle, uint32_t callback, uint32_t user);
int32_t MediaDemuxSetPackCallback(uint32_t handle, uint32_t callback, uint32_t user);
int32_t MediaDemuxSetPacketCallback(uint32_t handle, uint32_t callback, uint32_t user);
// Reads headers from `size` bytes at `data`: *consumed the header bytes taken,
// *class_flags the kMediaSysClass* of what was met. kMediaSysClassPacket: a
// packet header was taken last and its payload follows; kMediaSysClassEnd: the
// end code was reached and left; neither with nothing consumed: no system start
// code at `data`, or a header the data cuts (pass it again with more bytes).
uint32_t MediaDemuxParse(uint32_t handle, uint32_t data, int32_t size, uint32_t consumed, uint32_t class_flags);
// The handle's parse function.
uint32_t MediaDemuxParseStream(uint32_t handle, uint32_t data, int32_t size, uint32_t consumed, uint32_t class_flags);
uint32_t MediaDemuxGetPackInfo(uint32_t handle, uint32_t out);
// Slot 0 holds the last system header with audio, 1 the last with video only, 2 the last with neither.
uint32_t MediaDemuxGetStreamInfo(uint32_t handle, int32_t slot, uint32_t out);
uint32_t MediaDemuxGetPacketInfo(uint32_t handle, uint32_t out);
