/*
 * Turns a caller's work area into decoder slots and shared tables, then hands the slots out and
 * takes them back. The layout step writes the global addresses that the table builders and each
 * decoder's set-up read, so it has to run before them. A decoder's slot_state alone tells whether
 * it can be handed out. Its context holds addresses into the shared area and into itself, which
 * the binding functions write. A decoder may also hold a work record of the worker pool, attached
 * at set-up and given up when it is destroyed.
 */
#include "media/vdec/vdec_init.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "media/base/guest_record.h"
#include "media/base/movie_helpers.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/picture_header.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/start_codes.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_headers.h"
#include "media/vdec/vdec_pool.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The parameter slots every decoder starts with: slot 6 is 3, so that pictures
// decode without the caller setting it; slot 13, the processor mask, is 0.
constexpr std::array<int32_t, kMediaVdecParamCount> kVdecInitDefaults = [] {
  std::array<int32_t, kMediaVdecParamCount> slots{};
  slots[kMediaVdecParamMode] = kMediaVdecModeDecode;
  return slots;
}();

// The largest slot count whose work area lies within 32-bit addresses.
constexpr int32_t kVdecInitMaxSlots = 0x7FFF0000 / kMediaVdecAreaUnit;

constexpr uint32_t kVdecInitSharedUnread = 4576;  // 80 bytes of the shared area nothing reads
// An interval so large that it stands for no macroblock callback at all.
constexpr uint32_t kVdecInitMbCallbackNever = 0x7FFFFFFF;

VideoDecoder& InitContext(uint32_t decoder) { return *rex::GuestPtr<VideoDecoder>(decoder); }

// Gives the guest address of a context field, which is the form the context's own pointers are
// stored in.
template <typename Field>
uint32_t InitFieldAddress(uint32_t decoder, Field VideoDecoder::*field) {
  return rex::GuestAddressOf(&(InitContext(decoder).*field));
}

}  // namespace

int32_t MediaVdecCheckBuild(uint32_t id, uint32_t context_bytes, uint32_t alignment) {
  if (id == 0) return -1;
  // The identification is read through a guest address, so a caller has to have it in guest
  // memory.
  const auto* text = rex::GuestPtr<char>(id);
  // The terminating zeros must match too, so a longer or a shorter string differs.
  for (size_t index = 0; index < sizeof(kMediaVdecBuildId); ++index) {
    if (text[index] != kMediaVdecBuildId[index]) return -1;
  }
  return context_bytes == kMediaVdecContextBytes && alignment == kMediaVdecAlignment ? 0 : -1;
}

// Makes the same check a caller can make, with the library's own values, and then tests the
// start-code classifier. The string is copied to the guest stack because MediaVdecCheckBuild takes
// a guest address.
uint32_t MediaVdecSelfCheck() {
  rex::GuestStackAllocation id(sizeof(kMediaVdecBuildId));
  std::memcpy(rex::GuestPtr<char>(id.address()), kMediaVdecBuildId, sizeof(kMediaVdecBuildId));
  if (MediaVdecCheckBuild(id.address(), kMediaVdecContextBytes, kMediaVdecAlignment) != 0) {
    return kMediaVdecBuildCheckFailed;
  }
  return MediaMpegCheckStartCodeClasses() != 0 ? kMediaVdecStartCodeCheckFailed : 0;
}

void MediaVdecLayoutWorkArea(int32_t slots, uint32_t area) {
  // Rounds the address up to the alignment, which must be a power of two for the mask to work; an
  // address already aligned stays as it is.
  const uint32_t base = (area + kMediaVdecAlignment - 1) & ~(kMediaVdecAlignment - 1);
  const auto count = static_cast<uint32_t>(slots);
  // Clears one unit more than there are slots, counted in words. This has to come before any table
  // is built in the area, as it would wipe the table out.
  MediaFillWords(base, 0, (count + 1) * kMediaVdecAreaUnit / 4);
  for (size_t slot = 0; slot < kVdecInitDefaults.size(); ++slot) (*gVdecDefaults)[slot] = kVdecInitDefaults[slot];
  *gMediaVdecReservedArea = base + count * kMediaVdecSlotBytes;
  *gMediaVdecSharedArea = *gMediaVdecReservedArea + kMediaVdecReservedBytes;
  *gMediaVdecSlotCount = count;
  *gMediaVdecSlotBase = base;
}

void MediaVdecPlaceClipTable() {
  MediaVdecBuildClipTable(gMediaVdecClipTable.address());
  // The table is built in the global and then copied to the shared area. The centre address set
  // afterwards points into the copy, and decoders take it over at set-up, so this must run before
  // the first decoder is created.
  MediaCopyWords(*gMediaVdecSharedArea + kMediaVdecSharedClipTable, gMediaVdecClipTable.address(),
                 kMediaVdecClipTableBytes / 4);
  *gMediaVdecClipCentre = *gMediaVdecSharedArea + kMediaVdecSharedClipTable + kMediaVdecClipCentre;
}

void MediaVdecMarkAllFree() {
  for (uint32_t index = 0; index < MediaVdecDecoderCount(); ++index) {
    // MediaVdecFindFree looks for exactly this value, so a decoder without it is not handed out.
    InitContext(MediaVdecDecoderAt(index)).slot_state = kMediaVdecSlotFree;
  }
}

uint32_t MediaVdecInit(int32_t slots, uint32_t area) {
  // The upper limit keeps the size computed from the slot count within 32 bits, and the remainder
  // test makes sure that no decoder gets only part of its slots.
  if (area == 0 || slots <= 0 || slots > kVdecInitMaxSlots || slots % kMediaVdecSlotsPerDecoder != 0) {
    return MediaVdecError(0, kMediaVdecBadWorkArea);
  }
  // Runs before the work area is touched, so a failed check leaves the area and the layout globals
  // as they were.
  const uint32_t check = MediaVdecSelfCheck();
  if (check != 0) return MediaVdecError(0, check);
  MediaVdecLayoutWorkArea(slots, area);
  MediaVdecInitHandlerTables();
  MediaVdecInitSliceJobTable();
  // Can be read only now, as the layout has just set it.
  const uint32_t shared = *gMediaVdecSharedArea;
  MediaVdecBuildTables(shared + kMediaVdecSharedHotTables);
  MediaVdecInitSharedTables(shared);
  MediaVdecBuildPredictTable();
  MediaVdecInitShared(shared);
  MediaVdecPlaceClipTable();
  MediaVdecMarkAllFree();
  // A library laid out again keeps its running workers; the decoders that held work records are gone.
  if (gMediaVdecPool->references == 0) MediaVdecStartWorkers();
  MediaVdecWorkRecordsFree();
  return 0;
}

// Gives up one reference to the pool; the threads end when the last one goes. The decoder contexts
// and the work area are not touched.
void MediaVdecFinish() { MediaVdecStopWorkers(); }

void MediaVdecStartWorkers() { MediaVdecPoolInit(); }

void MediaVdecStopWorkers() { MediaVdecPoolFinish(); }

void MediaVdecAttachWorkRecord(uint32_t decoder) {
  VideoDecoder& context = InitContext(decoder);
  const uint32_t record = MediaVdecWorkRecordAcquire();
  context.work_record = record;
  // The mask comes from the decoder's parameter slot 13, so the parameters must be filled in
  // before this is called. When no record was free, work_record is 0 and no processors are
  // assigned.
  if (record != 0) MediaVdecPoolAssignProcessors(record, static_cast<uint32_t>(int32_t{context.params[13]}));
}

// Returns the first free decoder without marking it. Until MediaVdecSetupContext has set the
// state, another call returns the same one.
uint32_t MediaVdecFindFree() {
  for (uint32_t index = 0; index < MediaVdecDecoderCount(); ++index) {
    const uint32_t decoder = MediaVdecDecoderAt(index);
    if (InitContext(decoder).slot_state == kMediaVdecSlotFree) return decoder;
  }
  return 0;
}

void MediaVdecBindSharedTables(uint32_t decoder) {
  VideoDecoder& context = InitContext(decoder);
  const auto& slots = gMediaVdecTableDir->slots;
  const uint32_t shared = *gMediaVdecSharedArea;
  context.dct_table = slots[kVlcSlotDct1];
  // The first three long-code tables are read from the code's value, which
  // begins 8, 16 and 16 entries (16, 32 and 32 bytes) into them.
  const uint32_t long_tables[6] = {slots[kVlcSlotDctLong10] - 16, slots[kVlcSlotDctLong12] - 32,
                                   slots[kVlcSlotDctLong13] - 32, slots[kVlcSlotDctLong14],
                                   slots[kVlcSlotDctLong15],      slots[kVlcSlotDctLong16]};
  for (size_t index = 0; index < std::size(long_tables); ++index) context.dct_long_tables[index] = long_tables[index];
  context.dc_mask_table = shared + kMediaVdecSharedDcMask;
  context.shared_words[0] = shared + kVdecInitSharedUnread;
  context.shared_words[1] = shared + kVdecInitSharedUnread + 32;
  context.clip_centre = *gMediaVdecClipCentre;
  // Comes last because it copies clip_centre, which has just been set, into clip_centre_k.
  MediaVdecBindBlockPointers(decoder);
}

void MediaVdecBindBlockPointers(uint32_t decoder) {
  VideoDecoder& context = InitContext(decoder);
  context.clip_centre_k = context.clip_centre;
  context.self_address = decoder;
  context.prediction_a_address = InitFieldAddress(decoder, &VideoDecoder::prediction_a);
  context.prediction_b_address = InitFieldAddress(decoder, &VideoDecoder::prediction_b);
  // The luminance blocks' outputs first, then Cb and Cr, as the blocks come in the stream.
  constexpr uint32_t kWorkBlockOrder[6] = {2, 3, 4, 5, 0, 1};
  for (size_t index = 0; index < std::size(kWorkBlockOrder); ++index) {
    // The work blocks lie at the very start of the context, hence the plain sum. Entry 0, the
    // first luminance block, points to block 2, and entry 4, which is Cb, points to block 0.
    context.work_block_list[index] = decoder + kWorkBlockOrder[index] * sizeof(context.work_blocks[0]);
  }
}

void MediaVdecBindWorkPointers(uint32_t decoder) {
  MediaVdecRecRecord& record = InitContext(decoder).rec_record;
  record.coefficients = InitFieldAddress(decoder, &VideoDecoder::coef_blocks);
  // This is the address of the list of output pointers, not of an output block, so the list must
  // have been filled by MediaVdecBindBlockPointers.
  record.outputs = InitFieldAddress(decoder, &VideoDecoder::work_block_list);
  record.prediction = InitFieldAddress(decoder, &VideoDecoder::prediction_a);
}

void MediaVdecSetupBlockOutput(uint32_t decoder) {
  // The reset goes first, so that the addresses bound after it stand whatever it does to the
  // record.
  MediaVdecResetRecRecord(InitFieldAddress(decoder, &VideoDecoder::rec_record));
  MediaVdecBindWorkPointers(decoder);
}

void MediaVdecPictureInfoInit(uint32_t decoder) {
  MediaVdecPictureInfo& info = InitContext(decoder).picture_info;
  // Everything not set below stays 0, the sequence and group counts among it.
  media::ClearRecord(info);
  info.initial_56 = 3;
  for (auto& word : info.initial_60) word = 1;
  for (auto& half : info.initial_80) half = 0xFFFF;
  constexpr uint8_t kInitial84[5] = {0, 0xFF, 0xFF, 0xFF, 0};
  constexpr uint8_t kInitial91[13] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  std::memcpy(info.initial_84, kInitial84, sizeof(kInitial84));
  std::memcpy(info.initial_91, kInitial91, sizeof(kInitial91));
  // Holds until the first sequence header brings its own value.
  info.aspect_ratio = 1;
}

// Prepares a decoder for a new owner, overwriting what the previous one left behind. The shared
// tables come first, the parameters before the work record that reads one of them, and the state
// last.
void MediaVdecSetupContext(uint32_t decoder) {
  VideoDecoder& context = InitContext(decoder);
  MediaVdecBindSharedTables(decoder);
  context.unused_4748 = 0;
  // The defaults are read from the global that the layout step filled, not from the constant.
  for (size_t slot = 0; slot < std::size(context.params); ++slot) context.params[slot] = (*gVdecDefaults)[slot];
  context.mb_callback_function = 0;
  context.mb_callback_user = 0;
  context.mb_callback_interval = static_cast<int32_t>(kVdecInitMbCallbackNever);
  // Clears the record so that reports no longer reach a callback set by the slot's previous owner.
  MediaClearFiveWords(InitFieldAddress(decoder, &VideoDecoder::error_record));
  MediaVdecResetRecState(decoder);
  MediaVdecSetupBlockOutput(decoder);
  MediaVdecPictureInfoInit(decoder);
  for (auto& word : context.unused_5280) word = 0;
  context.stream_kind = kMediaVdecStreamUndecided;
  for (auto& number : context.tag_numbers) number = 0;
  context.dc_table_select = 0;
  for (uint32_t kind = 0; kind < std::size(context.user_data_sinks); ++kind) {
    MediaVdecSetUserDataSink(decoder, kind, 0, 0, 0);
  }
  MediaVdecSetUserDataBuffer(decoder, 0, 0);
  context.abort_flag = 0;
  // Without a work record of the worker pool the decoder decodes on the calling thread.
  MediaVdecAttachWorkRecord(decoder);
  context.unused_5328 = 0;
  // Set even when no work record could be had, since the decoder works without one.
  context.slot_state = kMediaVdecSlotInUse;
}

uint32_t MediaVdecCreate() {
  // When all decoders are in use the result is 0, and no error is reported here.
  const uint32_t decoder = MediaVdecFindFree();
  if (decoder != 0) MediaVdecSetupContext(decoder);
  return decoder;
}

uint32_t MediaVdecDestroy(uint32_t decoder) {
  if (MediaVdecCheckHandle(decoder) != 0) return MediaVdecError(0, kMediaVdecBadHandleDestroy);
  // The work record is given up before the slot becomes free, so the next owner cannot find it
  // still attached. The rest of the context keeps its contents until it is set up again.
  MediaVdecDetachWorkRecord(decoder);
  InitContext(decoder).slot_state = kMediaVdecSlotFree;
  return 0;
}

REX_FUNC(MediaVdecCheckBuild);
REX_FUNC(MediaVdecInit);
REX_FUNC(MediaVdecCreate);
REX_FUNC(MediaVdecDestroy);
REX_FUNC(MediaVdecFinish);
REX_FUNC(MediaVdecStartWorkers);
REX_FUNC(MediaVdecStopWorkers);
REX_FUNC(MediaVdecAttachWorkRecord);
REX_FUNC(MediaVdecSelfCheck);
REX_FUNC(MediaVdecLayoutWorkArea);
REX_FUNC(MediaVdecPlaceClipTable);
REX_FUNC(MediaVdecMarkAllFree);
REX_FUNC(MediaVdecFindFree);
REX_FUNC(MediaVdecSetupContext);
REX_FUNC(MediaVdecBindSharedTables);
REX_FUNC(MediaVdecBindBlockPointers);
REX_FUNC(MediaVdecBindWorkPointers);
REX_FUNC(MediaVdecSetupBlockOutput);
REX_FUNC(MediaVdecPictureInfoInit);
