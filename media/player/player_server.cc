// The player server: one pass lets every decode slot decode, advances every
// player through its status (open, header, prebuffer, play, drain, end), and
// lets the output bindings feed their voices, with one commit at the end.
#include <algorithm>
#include <cstring>

#include "media/base/media_player_errors.h"
#include "media/buffer/buffer_calls.h"
#include "media/os/player_lock.h"
#include "media/output/output_binding.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/transfer.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::PlayerAt;

// Equal to kMediaChannelCapacity, so a large feed unit cannot ask for more buffered samples than a
// channel ring holds.
constexpr int32_t kPrebufferLimit = 8192;
constexpr int32_t kDrainedBytes = 63;
constexpr int16_t kExtensionCodec = 10;

enum ServerPhase : int32_t { kPhaseIdle = 0, kPhaseDecode = 1, kPhasePlayers = 2, kPhaseOutput = 3 };

bool ReadsFile(const MediaPlayerHandle& record) {
  return record.source_kind == kMediaSourceFile || record.source_kind == kMediaSourceArchiveEntry;
}

// The samples one decode step may produce: three ticks' worth (one and a half
// without a loop; one for the extension decoder), in whole granules.
int32_t FeedUnit(const MediaPlayerHandle& record) {
  const uint32_t slot = record.slot;
  const auto rate = static_cast<int32_t>(MediaDecodeGetSampleRate(slot));
  const int32_t ticks = record.ticks_per_second;
  // A tick rate of 0 gives a unit of 0 instead of a division by zero; the rounding below then
  // still yields one granule.
  int32_t unit = ticks == 0 ? 0 : rate / ticks;
  int32_t granule = static_cast<int32_t>(MediaDecodeGetBlockSamples(slot));
  if (MediaDecodeGetFormat(slot) != kExtensionCodec) {
    unit = 3 * unit;
    // The halving comes after the multiplication by three, so one and a half ticks survive integer
    // arithmetic: 800 samples a tick give 2400, then 1200.
    if (MediaDecodeGetLoopFlag(slot) <= 0) unit /= 2;
    granule *= 2;
  }
  // Adding a whole granule before dividing rounds strictly upwards: with a granule of 64, 1200
  // becomes 1216, and an exact 1280 becomes 1344. The result is therefore at least one granule
  // unless the block size is 0.
  return granule == 0 ? 0 : (unit + granule) / granule * granule;
}

// The event chain: the data end of a stream without a loop; for a looped
// stream the loop start first, and a file's read stream wraps at the loop end's sector.
void SetUpEvents(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  const uint32_t slot = record.slot;
  const uint32_t stream = record.stream;
  int32_t position = 0;
  uint32_t callback = 0;
  if (MediaDecodeGetLoopFlag(slot) <= 0) {
    // Without a loop there is no wrap point, so the read stream gets no sector limit.
    if (stream != 0) MediaStreamSetEnd(stream, kMediaStreamNoLimit);
    position = static_cast<int32_t>(MediaDecodeGetTotalSamples(slot));
    callback = rex::GuestAddressOfFunction<&MediaPlayerOnDataEnd>();
  } else {
    if (record.source_kind == kMediaSourceMemory) {
      // Data in memory has no read stream to wrap, so no sector limit, end callback or tail is
      // needed.
      record.loop_tail_bytes = 0;
    } else {
      const uint32_t end = MediaDecodeGetLoopEndByte(slot);
      // The loop end is rounded up to a whole sector, as the stream can only be limited in
      // sectors. With 2048-byte sectors, a loop end at byte 5000 gives 3 sectors and a tail of
      // 6144 - 5000 = 1144 bytes; one at 4096 gives 2 sectors, and the outer modulo turns the tail
      // into 0.
      const auto sectors = static_cast<int32_t>((end + kMediaSectorBytes - 1) / kMediaSectorBytes);
      record.wrap_sectors = sectors;
      record.loop_tail_bytes = static_cast<int32_t>((kMediaSectorBytes - end % kMediaSectorBytes) % kMediaSectorBytes);
      MediaStreamSetEnd(stream, sectors);
      MediaStreamSetEndCallback(stream, rex::GuestAddressOfFunction<&MediaPlayerOnStreamEnd>(), player);
    }
    position = static_cast<int32_t>(MediaDecodeGetLoopStart(slot));
    record.loop_event_samples = position;
    callback = rex::GuestAddressOfFunction<&MediaPlayerOnLoopStart>();
  }
  MediaDecodeSetEventPosition(slot, position);
  MediaDecodeSetBytePosition(slot, 0);
  MediaDecodeSetEventCounter(slot, 0);
  MediaDecodeSetEventCallback(slot, callback, player);
}

// The caller's volume, pitch and pans, applied to the new stream.
void ReapplySettings(uint32_t player) {
  const MediaPlayerHandle& record = PlayerAt(player);
  // Setting the stored volume again looks redundant, but the setter adds the header's volume once
  // the player is ready, and that value belongs to the new stream.
  MediaPlayerSetVolume(player, record.volume);
  // The getter writes through guest addresses, so the results need guest stack: coarse at +0, fine
  // at +4.
  rex::GuestStackAllocation pitch(8);
  MediaPlayerGetPitch(player, pitch.address(), pitch.address() + 4);
  const int32_t coarse = rex::Load<int32_t>(pitch.address());
  const int32_t fine = rex::Load<int32_t>(pitch.address() + 4);
  if (coarse != 0 || fine != 0) MediaPlayerSetPitch(player, coarse, fine);
  MediaPlayerApplyPan(player);
}

// A file's header that the whole file did not complete: the stream ends before it.
bool HeaderNeverCompletes(const MediaPlayerHandle& record) {
  // Only file sources qualify: a complete read stream means no more bytes can arrive for a header
  // that is still being read.
  return ReadsFile(record) && MediaDecodeGetStatus(record.slot) == kMediaSlotHeader && record.stream != 0 &&
         MediaStreamGetStatus(record.stream) == kMediaStreamComplete;
}

// Appends silence to a channel ring.
void PadWithSilence(uint32_t buffer, int32_t bytes) {
  rex::GuestLocal<MediaChunk> chunk;
  media::BufferTake(buffer, kMediaLaneFree, bytes, chunk.address());
  // The length cleared is the one the chunk reports, not the one asked for. A negative length is
  // raised to 0, since as a size_t it would become huge.
  std::memset(rex::GuestPtr(chunk->data), 0, static_cast<size_t>(std::max(chunk->length.Get(), 0)));
  media::BufferAdd(buffer, kMediaLaneData, chunk.address());
}

}  // namespace

void MediaPlayerExecServer() {
  media::PlayerLockScope hold;
  MediaPlayerServerPass();
}

// Takes no lock itself, so a direct caller must already hold the player lock.
void MediaPlayerServerPass() {
  MediaPlayerTable& table = *gMediaPlayerTable;
  // The player lock is recursive, so a callback on the same thread could get here in the middle of
  // a pass; the phase word turns such a nested call into a no-op.
  if (table.server_phase != kPhaseIdle) return;
  table.server_phase = kPhaseDecode;
  // Decoding comes first so that the player steps see the slot states of this pass, and output
  // comes last so that it sees what those steps started, padded or ended.
  MediaDecodeServerPass();
  table.server_phase = kPhasePlayers;
  for (MediaPlayerHandle& player : table.players) {
    if (player.in_use != 0) MediaPlayerService(rex::GuestAddressOf(&player));
  }
  table.server_phase = kPhaseOutput;
  MediaBindingServerPass();
  table.server_phase = kPhaseIdle;
}

void MediaPlayerService(uint32_t player) {
  media::PlayerLockScope hold;
  if (player == 0) return media::PlayerError("media player service: null handle");
  switch (PlayerAt(player).status) {
    case kMediaPlayerPlaying:
      MediaPlayerPlayStep(player);
      break;
    case kMediaPlayerStarting:
      MediaPlayerBeginPlay(player);
      break;
    case kMediaPlayerPrebuffering:
      MediaPlayerPrebuffer(player);
      break;
    case kMediaPlayerDraining:
      MediaPlayerDrainStep(player);
      break;
    default:
      break;
  }
  // Runs after the step and for every status, so a read failure replaces whatever status the step
  // has just set.
  MediaPlayerCheckErrors(player);
}

// Called once per pass while the status is starting; each early return that leaves the status
// alone means "try again next pass".
void MediaPlayerBeginPlay(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  const uint32_t slot = record.slot;
  if (ReadsFile(record) && record.open_pending == 1) {
    // The earlier read must have stopped before the input buffer is reset, or it could still be
    // delivering data into the ring being cleared.
    if (MediaStreamGetStatus(record.stream) == kMediaStreamRunning) return;
    media::BufferReset(record.input_buffer);
    MediaPlayerOpenStream(player, record.open_name, record.device_word, record.first_sector, record.source_sectors);
    // Cleared so that later passes go straight to the header checks instead of opening the stream
    // again.
    record.open_pending = 0;
  }
  if (HeaderNeverCompletes(record)) {
    MediaPlayerErrorDetailText("media player: the stream ends before its header is complete: ", record.name_buffer);
    record.error_code = -1;
    record.status = kMediaPlayerError;
    return;
  }
  const uint32_t slot_status = MediaDecodeGetStatus(slot);
  if (slot_status == kMediaSlotHeaderError) {
    record.error_code = -1;
    record.status = kMediaPlayerError;
    return;
  }
  if (slot_status != kMediaSlotDecoding) return;
  const auto channels = static_cast<int32_t>(MediaDecodeGetChannels(slot));
  // Checked before anything is configured, because the player has rings for channel_capacity
  // channels only.
  if (channels > record.channel_capacity) {
    rex::GuestStackAllocation detail(kMediaPairTextSize);
    MediaPlayerFormatPair(channels, record.channel_capacity, detail.address(), kMediaPairTextSize);
    MediaPlayerErrorDetailText("media player: the stream has more channels than the player (channels / capacity): ",
                               detail.address());
    MediaPlayerStop(player);
    return;
  }
  record.feed_unit = FeedUnit(record);
  MediaDecodeSetFeedUnit(slot, record.feed_unit);
  SetUpEvents(player);
  MediaBindingSetRate(record.binding, static_cast<int32_t>(MediaDecodeGetSampleRate(slot)));
  MediaBindingSetChannels(record.binding, channels);
  ReapplySettings(player);
  MediaBindingStopIf(record.binding, 1);
  // Output is not started yet: a service call runs one status step, so MediaPlayerPrebuffer first
  // looks at the rings on a later call.
  record.status = kMediaPlayerPrebuffering;
}

void MediaPlayerPrebuffer(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  const auto buffered = static_cast<int32_t>(MediaBindingGetBuffered(record.binding));
  // A feed unit of 1216 samples waits for 1216; one of 9600 waits for 8192.
  const int32_t threshold = std::min<int32_t>(record.feed_unit, kPrebufferLimit);
  const bool input_finished = MediaDecodeGetStatus(record.slot) == kMediaSlotInputFinished;
  // A stream shorter than the threshold would never reach it, so finished input starts playback as
  // well.
  if (buffered >= threshold || input_finished) {
    MediaBindingStartStop(record.binding, 1);
    record.time_base[0] = 0;
    record.time_base[1] = 0;
    record.status = kMediaPlayerPlaying;
    record.prebuffered = 1;
  }
  // Finished input has also moved the status to playing above, so this padding is added once per
  // play.
  if (!input_finished) return;
  // In bytes, at 2 bytes a sample: a stereo player with a feed unit of 1216 gets 4864 bytes, or
  // 2432 silent samples, in each ring.
  const int32_t pad = 2 * record.channel_capacity * record.feed_unit;
  for (int32_t k = 0; k < record.channel_capacity; ++k) PadWithSilence(record.channel_buffers[k], pad);
}

void MediaPlayerPlayStep(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  if (MediaDecodeGetStatus(record.slot) != kMediaSlotInputFinished) return;
  MediaBindingSetEnd(record.binding);
  const int32_t channels = std::min<int32_t>(static_cast<int32_t>(MediaDecodeGetChannels(record.slot)), 2);
  for (int32_t k = 0; k < channels; ++k) {
    // One ring with 64 bytes or more left keeps the player playing; smaller remainders count as
    // played out.
    if (media::BufferBytes(record.channel_buffers[k], kMediaLaneData) > kDrainedBytes) return;
  }
  record.status = kMediaPlayerDraining;
}

void MediaPlayerDrainStep(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  // The player stays draining while the binding answers 2; any other answer is the play end.
  if (MediaBindingIsPlaying(record.binding) != 2) record.status = kMediaPlayerPlayEnd;
}

void MediaPlayerCheckErrors(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  // A player without a stream or transfer holds 0 there, and the query is skipped for it.
  const bool stream_failed = record.stream != 0 && MediaStreamGetStatus(record.stream) == kMediaStreamError;
  const bool transfer_failed = record.transfer != 0 && MediaTransferGetState(record.transfer) == kMediaTransferFailed;
  if (stream_failed || transfer_failed) {
    record.error_code = -1;
    record.status = kMediaPlayerError;
  }
}

REX_FUNC(MediaPlayerExecServer);
REX_FUNC(MediaPlayerServerPass);
REX_FUNC(MediaPlayerService);
REX_FUNC(MediaPlayerBeginPlay);
REX_FUNC(MediaPlayerPrebuffer);
REX_FUNC(MediaPlayerPlayStep);
REX_FUNC(MediaPlayerDrainStep);
REX_FUNC(MediaPlayerCheckErrors);
