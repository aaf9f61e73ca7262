#include "media/demux/demux.h"

#include <cstring>

#include "media/base/guest_record.h"
#include "media/base/movie_helpers.h"
#include "media/demux/system_headers.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gMediaDemuxPool);

namespace {

MediaDemuxPool* DemuxPool() { return rex::GuestPtr<MediaDemuxPool>(*gMediaDemuxPool); }

uint32_t DemuxRecordAddress(int32_t index) {
  return *gMediaDemuxPool + sizeof(MediaDemuxPool) + static_cast<uint32_t>(index) * sizeof(MediaDemux);
}

// A handle is valid when it is a record of the pool that is in use.
MediaDemux* DemuxCheck(uint32_t handle) {
  if (handle == 0 || *gMediaDemuxPool == 0) return nullptr;
  const uint32_t first = DemuxRecordAddress(0);
  if (handle < first || (handle - first) % sizeof(MediaDemux) != 0 ||
      (handle - first) / sizeof(MediaDemux) >= static_cast<uint32_t>(static_cast<int32_t>(DemuxPool()->count))) {
    return nullptr;
  }
  auto* demux = rex::GuestPtr<MediaDemux>(handle);
  return demux->state == kMediaDemuxInUse ? demux : nullptr;
}

// The handle's error record, or the pool's for handle 0.
uint32_t DemuxErrorRecord(uint32_t handle) {
  return handle != 0 ? handle + uint32_t{offsetof(MediaDemux, error)} : uint32_t{*gMediaDemuxPool};
}

// Reports through the handle's record, or the pool's without a handle; returns the code.
uint32_t DemuxError(uint32_t handle, uint32_t code) { return MediaErrorRecordNotify(DemuxErrorRecord(handle), code); }

void ResetSystemHeader(MediaDemuxSystemHeader& header) {
  std::memset(reinterpret_cast<uint8_t*>(&header), 0xFF, sizeof(header));
}

void DemuxSetup(uint32_t handle) {
  auto& demux = *rex::GuestPtr<MediaDemux>(handle);
  media::ClearRecord(demux);
  demux.state = kMediaDemuxInUse;
  demux.length_width = 2;
  demux.pack.scr = -1;
  demux.pack.mpeg1 = -1;
  demux.pack.mux_rate = -1;
  ResetSystemHeader(demux.system_header);
  for (auto& slot : demux.stream_slots) ResetSystemHeader(slot);
  std::memset(reinterpret_cast<uint8_t*>(&demux.packet), 0xFF, sizeof(demux.packet));
  demux.parse_function = rex::GuestAddressOfFunction<&MediaDemuxParseStream>();
}

int32_t DemuxSetCallback(uint32_t handle, MediaDemuxCallback MediaDemux::*which, uint32_t callback, uint32_t user) {
  MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return -1;
  (demux->*which).function = callback;
  (demux->*which).user = user;
  return 0;
}

struct DemuxUnit {
  uint32_t consumed = 0;
  uint32_t class_flag = 0;
  bool go_on = false;
  uint32_t error = 0;
};

DemuxUnit DemuxParseUnit(MediaDemux& demux, uint32_t data, uint32_t size) {
  DemuxUnit unit;
  const uint32_t code_class = MediaMpegSystemCodeClass(data);
  media::SystemHeaderRead read = media::SystemHeaderRead::kCut;
  if (code_class == kMediaSysClassPack) {
    read = media::DemuxReadPackHeader(demux, data, size, unit.consumed);
  } else if (code_class == kMediaSysClassSystemHeader) {
    read = media::DemuxReadSystemHeader(demux, data, size, unit.consumed);
  } else if (code_class == kMediaSysClassPacket) {
    read = media::DemuxReadPacketHeader(demux, data, size, unit.consumed);
  } else {
    unit.class_flag = code_class;  // the end code, or no start code
    return unit;
  }
  switch (read) {
    case media::SystemHeaderRead::kRead:
      unit.class_flag = code_class;
      unit.go_on = code_class != kMediaSysClassPacket;
      break;
    case media::SystemHeaderRead::kCut:
      break;
    case media::SystemHeaderRead::kMpeg2Pack:
      unit.error = kMediaDemuxMpeg2Pack;
      break;
    case media::SystemHeaderRead::kTooManyStreams:
      unit.error = kMediaDemuxTooManyStreams;
      break;
  }
  if (unit.class_flag == kMediaSysClassPacket && demux.packet_callback.function != 0) {
    rex::GuestCall(demux.packet_callback.function, static_cast<uint32_t>(demux.packet_callback.user),
                   static_cast<uint32_t>(demux.packet.stream_id), static_cast<int64_t>(demux.packet.pts));
  }
  return unit;
}

}  // namespace

uint32_t MediaDemuxInit(int32_t count, uint32_t area) {
  if (count < 0) count = 0;  // no records rather than a size that wraps
  *gMediaDemuxPool = area;
  MediaFillWords(area, 0, MediaDemuxPoolBytes(count) / 4);
  DemuxPool()->count = count;
  for (int32_t index = 0; index < count; ++index) {
    rex::GuestPtr<MediaDemux>(DemuxRecordAddress(index))->state = kMediaDemuxFree;
  }
  return 0;
}

void MediaDemuxFinish() {
  if (*gMediaDemuxPool == 0) return;
  for (int32_t index = 0; index < DemuxPool()->count; ++index) {
    const uint32_t handle = DemuxRecordAddress(index);
    if (rex::GuestPtr<MediaDemux>(handle)->state != kMediaDemuxFree) MediaDemuxRelease(handle);
  }
}

uint32_t MediaDemuxCreate() {
  if (*gMediaDemuxPool == 0) return 0;
  for (int32_t index = 0; index < DemuxPool()->count; ++index) {
    const uint32_t handle = DemuxRecordAddress(index);
    if (rex::GuestPtr<MediaDemux>(handle)->state == kMediaDemuxFree) {
      DemuxSetup(handle);
      return handle;
    }
  }
  return 0;
}

uint32_t MediaDemuxRelease(uint32_t handle) {
  MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return DemuxError(0, kMediaDemuxBadHandleRelease);
  demux->state = kMediaDemuxFree;
  return 0;
}

uint32_t MediaDemuxSetErrorCallback(uint32_t handle, uint32_t callback, uint32_t user) {
  if (handle != 0 && DemuxCheck(handle) == nullptr) return DemuxError(0, kMediaDemuxBadHandleSetError);
  MediaErrorRecordSet(DemuxErrorRecord(handle), callback, user);
  return 0;
}

int32_t MediaDemuxSetSystemHeaderCallback(uint32_t handle, uint32_t callback, uint32_t user) {
  return DemuxSetCallback(handle, &MediaDemux::system_header_callback, callback, user);
}

int32_t MediaDemuxSetPackCallback(uint32_t handle, uint32_t callback, uint32_t user) {
  return DemuxSetCallback(handle, &MediaDemux::pack_callback, callback, user);
}

int32_t MediaDemuxSetPacketCallback(uint32_t handle, uint32_t callback, uint32_t user) {
  return DemuxSetCallback(handle, &MediaDemux::packet_callback, callback, user);
}

uint32_t MediaDemuxParse(uint32_t handle, uint32_t data, int32_t size, uint32_t consumed, uint32_t class_flags) {
  rex::Store<uint32_t>(consumed, 0);
  rex::Store<uint32_t>(class_flags, 0);
  MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return DemuxError(0, kMediaDemuxBadHandleParse);
  return rex::GuestCall<uint32_t>(demux->parse_function, handle, data, size, consumed, class_flags);
}

uint32_t MediaDemuxParseStream(uint32_t handle, uint32_t data, int32_t size, uint32_t consumed, uint32_t class_flags) {
  auto& demux = *rex::GuestPtr<MediaDemux>(handle);
  uint32_t position = data;
  int32_t remaining = size;
  uint32_t flags = 0;
  uint32_t error = 0;
  while (remaining >= 4) {
    const DemuxUnit unit = DemuxParseUnit(demux, position, static_cast<uint32_t>(remaining));
    flags |= unit.class_flag;
    position += unit.consumed;
    remaining -= static_cast<int32_t>(unit.consumed);
    error = unit.error;
    if (!unit.go_on) break;
  }
  rex::Store<uint32_t>(consumed, position - data);
  rex::Store<uint32_t>(class_flags, flags);
  if ((flags & kMediaSysClassSystemHeader) != 0) {
    const int32_t slot = demux.system_header.audio_bound != 0 ? 0 : demux.system_header.video_bound != 0 ? 1 : 2;
    demux.stream_slots[slot] = demux.system_header;
  }
  return error != 0 ? DemuxError(handle, error) : 0;
}

uint32_t MediaDemuxGetPackInfo(uint32_t handle, uint32_t out) {
  const MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return DemuxError(0, kMediaDemuxBadHandlePackInfo);
  *rex::GuestPtr<MediaDemuxPackInfo>(out) = demux->pack;
  return 0;
}

uint32_t MediaDemuxGetStreamInfo(uint32_t handle, int32_t slot, uint32_t out) {
  const MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return DemuxError(0, kMediaDemuxBadHandleStreamInfo);
  // A slot outside 0-2 is read as slot 2 rather than past the records.
  const int32_t index = slot >= 0 && slot < kMediaDemuxStreamSlots ? slot : kMediaDemuxStreamSlots - 1;
  *rex::GuestPtr<MediaDemuxSystemHeader>(out) = demux->stream_slots[index];
  return 0;
}

uint32_t MediaDemuxGetPacketInfo(uint32_t handle, uint32_t out) {
  const MediaDemux* demux = DemuxCheck(handle);
  if (demux == nullptr) return DemuxError(0, kMediaDemuxBadHandlePacketInfo);
  *rex::GuestPtr<MediaDemuxPacketInfo>(out) = demux->packet;
  return 0;
}

REX_FUNC(MediaDemuxInit);
REX_FUNC(MediaDemuxFinish);
REX_FUNC(MediaDemuxCreate);
REX_FUNC(MediaDemuxRelease);
REX_FUNC(MediaDemuxSetErrorCallback);
REX_FUNC(MediaDemuxSetSystemHeaderCallback);
REX_FUNC(MediaDemuxSetPackCallback);
REX_FUNC(MediaDemuxSetPacketCallback);
REX_FUNC(MediaDemuxParse);
REX_FUNC(MediaDemuxParseStream);
REX_FUNC(MediaDemuxGetPackInfo);
REX_FUNC(MediaDemuxGetStreamInfo);
REX_FUNC(MediaDemuxGetPacketInfo);
