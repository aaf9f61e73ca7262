// The headers of an MPEG-1 system stream: the classes of system start codes
// and the readers of the pack header, the system header and the packet
// header, which fill a demultiplexer handle's records. A reader takes only
// the bytes it is given: a header the data cuts is left unread.
#pragma once

#include <cstdint>

#include "media/demux/demux_records.h"

// The class of the system start code at `bytes` (kMediaSysClass*), 0 when none.
uint32_t MediaMpegSystemCodeClass(uint32_t bytes);

namespace media {

enum class SystemHeaderRead {
  kRead,            // consumed holds the header's bytes
  kCut,             // the data ends inside the header; nothing consumed
  kMpeg2Pack,       // a pack header of the MPEG-2 form; its information recorded, nothing consumed
  kTooManyStreams,  // a system header lists more than kMediaDemuxMaxStreamEntries streams; nothing consumed
};

// Each reads the header whose start code lies at `data`, within `size` readable bytes.
SystemHeaderRead DemuxReadPackHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed);
// Also calls the handle's system-header callback.
SystemHeaderRead DemuxReadSystemHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed);
SystemHeaderRead DemuxReadPacketHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed);

}  // namespace media
