#include "media/demux/system_headers.h"

#include "media/base/bounded_bits.h"
#include "media/vdec/start_codes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t MediaMpegSystemCodeClass(uint32_t bytes) {
  if (!MediaMpegHasStartPrefix(bytes)) return 0;
  const uint8_t code = rex::Load<uint8_t>(bytes + 3);
  if (code == 0xB9) return kMediaSysClassEnd;
  if (code == 0xBA) return kMediaSysClassPack;
  if (code == 0xBB) return kMediaSysClassSystemHeader;
  if (code >= 0xBC) return kMediaSysClassPacket;
  return 0;
}

REX_FUNC(MediaMpegSystemCodeClass);

namespace media {
namespace {

// A time stamp of 3 + 15 + 15 bits with a marker bit after each part.
int64_t ReadTimeStamp(BoundedBits& bits) {
  const int64_t high = bits.Read(3);
  bits.Skip(1);
  const int64_t middle = bits.Read(15);
  bits.Skip(1);
  const int64_t low = bits.Read(15);
  bits.Skip(1);
  return (high << 30) | (middle << 15) | low;
}

void SetPacketStream(MediaDemuxPacketInfo& packet, uint32_t stream_id) {
  packet.stream_id = stream_id;
  MediaDemuxStreamKind kind = MediaDemuxStreamKind::kOther;
  uint32_t number = 0;
  if (stream_id >= 0xC0 && stream_id <= 0xDF) {
    kind = MediaDemuxStreamKind::kAudio;
    number = stream_id - 0xC0;
  } else if (stream_id >= 0xE0 && stream_id <= 0xEF) {
    kind = MediaDemuxStreamKind::kVideo;
    number = stream_id - 0xE0;
  } else if (stream_id == 0xBD || stream_id == 0xBF) {
    kind = MediaDemuxStreamKind::kPrivate;
    number = stream_id == 0xBD ? 1 : 2;
  } else if (stream_id == 0xBE) {
    kind = MediaDemuxStreamKind::kPadding;
  }
  packet.stream_kind = kind;
  packet.stream_number = number;
}

constexpr uint32_t kPackHeaderBytes = 12;

}  // namespace

SystemHeaderRead DemuxReadPackHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed) {
  consumed = 0;
  if (size < kPackHeaderBytes) return SystemHeaderRead::kCut;
  BoundedBits bits(data, size);
  bits.Skip(32);
  const bool mpeg1 = bits.Read(2) == 0;
  bits.Skip(2);
  const int64_t scr = ReadTimeStamp(bits);
  bits.Skip(1);
  demux.pack.scr = scr;
  demux.pack.mpeg1 = mpeg1 ? 1 : 0;
  demux.pack.mux_rate = static_cast<int32_t>(bits.Read(22));
  if (!mpeg1) return SystemHeaderRead::kMpeg2Pack;
  consumed = kPackHeaderBytes;
  return SystemHeaderRead::kRead;
}

SystemHeaderRead DemuxReadSystemHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed) {
  consumed = 0;
  BoundedBits bits(data, size);
  bits.Skip(32);
  MediaDemuxSystemHeader header;
  rex::GuestLocal<MediaDemuxSystemHeaderInfo> info;
  header.header_length = bits.Read(16);
  bits.Skip(1);
  header.rate_bound = bits.Read(22);
  bits.Skip(1);
  header.audio_bound = bits.Read(6);
  header.fixed_flag = bits.Read(1);
  header.csps_flag = bits.Read(1);
  header.system_audio_lock_flag = bits.Read(1);
  header.system_video_lock_flag = bits.Read(1);
  bits.Skip(1);
  header.video_bound = bits.Read(5);
  const uint32_t reserved = bits.Read(8);
  uint32_t count = 0;
  // The entries end at the first position whose first bit is 0: the next start code.
  while (bits.Holds(1) && bits.Peek(1) == 1) {
    const uint32_t stream_id = bits.Read(8);
    bits.Skip(2);
    const uint32_t scale = bits.Read(1);
    const uint32_t bound = bits.Read(13);
    if (count < kMediaDemuxMaxStreamEntries) {
      info->entries[count] = {static_cast<uint8_t>(stream_id), static_cast<uint8_t>(scale),
                              static_cast<uint16_t>(bound)};
    }
    ++count;
  }
  if (!bits.Holds(1) || bits.cut()) return SystemHeaderRead::kCut;
  if (count > kMediaDemuxMaxStreamEntries) return SystemHeaderRead::kTooManyStreams;

  uint32_t end = bits.EndByte();
  // One stray byte between the header and the next packet is taken with the header.
  if (end + 5 <= size && MediaMpegSystemCodeClass(data + end) == 0 &&
      MediaMpegSystemCodeClass(data + end + 1) == kMediaSysClassPacket) {
    ++end;
  }
  demux.system_header = header;
  consumed = end;

  if (demux.system_header_callback.function != 0) {
    info->rate_bound = header.rate_bound;
    info->audio_bound = static_cast<uint8_t>(header.audio_bound);
    info->fixed_flag = static_cast<uint8_t>(header.fixed_flag);
    info->csps_flag = static_cast<uint8_t>(header.csps_flag);
    info->system_audio_lock_flag = static_cast<uint8_t>(header.system_audio_lock_flag);
    info->system_video_lock_flag = static_cast<uint8_t>(header.system_video_lock_flag);
    info->video_bound = static_cast<uint8_t>(header.video_bound);
    info->packet_rate_restriction_flag = static_cast<uint8_t>(reserved >> 7);
    info->reserved_bits = static_cast<uint8_t>(reserved & 0x7F);
    info->entry_count = count;
    rex::GuestCall(demux.system_header_callback.function, static_cast<uint32_t>(demux.system_header_callback.user),
                   info.address());
  }
  return SystemHeaderRead::kRead;
}

SystemHeaderRead DemuxReadPacketHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed) {
  consumed = 0;
  BoundedBits bits(data, size);
  bits.Skip(24);
  const uint32_t stream_id = bits.Read(8);
  const uint32_t packet_length = bits.Read(16);
  if (bits.cut()) return SystemHeaderRead::kCut;
  MediaDemuxPacketInfo packet = demux.packet;
  SetPacketStream(packet, stream_id);
  packet.packet_length = packet_length;
  if (stream_id != 0xBF && stream_id != 0xBE) {
    while (bits.Holds(8) && bits.Peek(8) == 0xFF) bits.Skip(8);
    if (bits.Holds(2) && bits.Peek(2) == 0b01) {
      bits.Skip(2);
      const uint32_t scale = bits.Read(1);
      const uint32_t buffer_size = bits.Read(13);
      packet.std_buffer_size = buffer_size * (scale != 0 ? 1024 : 128);
    }
    const uint32_t stamps = bits.Peek(4);
    packet.pts = -1;
    packet.dts = -1;
    if (stamps == 0b0010 || stamps == 0b0011) {
      bits.Skip(4);
      packet.pts = ReadTimeStamp(bits);
      if (stamps == 0b0011) {
        bits.Skip(4);
        packet.dts = ReadTimeStamp(bits);
      }
    } else {
      bits.Skip(8);
    }
    if (bits.cut()) return SystemHeaderRead::kCut;
  }
  const uint32_t header_length = bits.EndByte();
  // A header that claims more than the packet holds leaves no payload.
  packet.payload_length = packet_length + 6 > header_length ? packet_length + 6 - header_length : 0;
  demux.packet = packet;
  consumed = header_length;
  return SystemHeaderRead::kRead;
}

}  // namespace media
