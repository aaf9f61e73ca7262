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

// A time stamp's five bytes: four bits of prefix, then 3 + 15 + 15 bits with a marker bit after each part.
constexpr uint32_t kTimeStampBytes = 5;

int64_t TimeStampAt(const uint8_t* bytes) {
  const int64_t high = (bytes[0] >> 1) & 0x7;
  const int64_t middle = (bytes[1] << 7) | (bytes[2] >> 1);
  const int64_t low = (bytes[3] << 7) | (bytes[4] >> 1);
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
// The start code, the stream id and the packet length.
constexpr uint32_t kPacketFixedBytes = 6;

}  // namespace

SystemHeaderRead DemuxReadPackHeader(MediaDemux& demux, uint32_t data, uint32_t size, uint32_t& consumed) {
  consumed = 0;
  if (size < kPackHeaderBytes) return SystemHeaderRead::kCut;
  // The fields lie where the MPEG-1 form has them: the clock reference after
  // the start code's four bits, the mux rate after its marker bit.
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(data);
  const bool mpeg1 = (bytes[4] >> 6) == 0;
  demux.pack.scr = TimeStampAt(bytes + 4);
  demux.pack.mpeg1 = mpeg1 ? 1 : 0;
  demux.pack.mux_rate = ((bytes[9] & 0x7F) << 15) | (bytes[10] << 7) | (bytes[11] >> 1);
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
  if (size < kPacketFixedBytes) return SystemHeaderRead::kCut;
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(data);
  const uint32_t stream_id = bytes[3];
  const uint32_t packet_length = (bytes[4] << 8) | bytes[5];
  MediaDemuxPacketInfo packet = demux.packet;
  SetPacketStream(packet, stream_id);
  packet.packet_length = packet_length;
  uint32_t end = kPacketFixedBytes;
  if (stream_id != 0xBF && stream_id != 0xBE) {
    while (end < size && bytes[end] == 0xFF) ++end;
    // The buffer size: the bits 01, a scale bit and 13 bits of size.
    if (end < size && (bytes[end] >> 6) == 0b01) {
      if (size - end < 2) return SystemHeaderRead::kCut;
      const uint32_t buffer_size = ((bytes[end] & 0x1F) << 8) | bytes[end + 1];
      packet.std_buffer_size = buffer_size * ((bytes[end] & 0x20) != 0 ? 1024 : 128);
      end += 2;
    }
    // The stamps' prefix: 0010 a PTS, 0011 a PTS and a DTS; any other byte is taken alone.
    if (end == size) return SystemHeaderRead::kCut;
    const uint32_t stamps = bytes[end] >> 4;
    packet.pts = -1;
    packet.dts = -1;
    if (stamps == 0b0010 || stamps == 0b0011) {
      const uint32_t stamp_bytes = stamps == 0b0011 ? 2 * kTimeStampBytes : kTimeStampBytes;
      if (size - end < stamp_bytes) return SystemHeaderRead::kCut;
      packet.pts = TimeStampAt(bytes + end);
      if (stamps == 0b0011) packet.dts = TimeStampAt(bytes + end + kTimeStampBytes);
      end += stamp_bytes;
    } else {
      ++end;
    }
  }
  // A header that claims more than the packet holds leaves no payload.
  packet.payload_length = packet_length + kPacketFixedBytes > end ? packet_length + kPacketFixedBytes - end : 0;
  demux.packet = packet;
  consumed = end;
  return SystemHeaderRead::kRead;
}

}  // namespace media
