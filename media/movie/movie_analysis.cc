/*
 * Takes a movie's input stream apart into packs and packets and passes the packets on towards the
 * output slots. The server call runs a loop that peeks at the buffered input, parses one unit with
 * the movie's demuxer, and consumes what that step reports; a step that consumes nothing ends the
 * loop until the next call. Initialisation has to come first, since it sets up the pool from which
 * opening a movie takes its demuxer. The steps share the movie's layer words: the analysis record,
 * the sector hook and the byte counters. Ready and ended marks travel from the input slot to the
 * output slots.
 */
#include "media/movie/movie_analysis.h"

#include <algorithm>
#include <limits>

#include "media/demux/demux.h"
#include "media/demux/system_headers.h"
#include "media/movie/movie_dispatch.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using DemuxArea = uint8_t[MediaDemuxPoolBytes(kMovieAnalysisDemuxCount)];

}  // namespace

// Backs the demuxer pool for all movies. MediaDemuxInit receives its address, so it has to stay in
// place until MediaMovieAnalysisFinish.
REX_GLOBAL(DemuxArea, gMovieDemuxArea);

namespace {

MovieAnalysis& AnalysisOf(uint32_t movie) { return MovieWordsOf(movie).analysis; }
int32_t InputSlot(uint32_t movie) { return MovieSetOf(movie, kMovieSetAnalysis).input_slot; }
// Attribute B of a slot is 1 once its stream has ended; attribute A, used further down, is 1 once
// it is ready.
bool InputEnded(uint32_t movie) { return MediaMovieGetStreamAttrB(movie, InputSlot(movie)) == 1; }
// When this holds, an end code does not stop the analysis: its unit is stepped over and parsing
// goes on.
bool EndGoesOn(uint32_t movie) { return MediaMovieTestParam49Or56(movie) != 0; }

// The set's three output slots; 8 = none.
template <typename Visit>
void ForEachOutput(uint32_t movie, Visit visit) {
  const MovieHandlerSet& set = MovieSetOf(movie, kMovieSetAnalysis);
  for (const int32_t slot : {static_cast<int32_t>(set.default_slot), static_cast<int32_t>(set.second_output),
                             static_cast<int32_t>(set.third_output)}) {
    if (slot != kMovieNoSlot) visit(slot);
  }
}

// A system code takes four bytes, so with fewer there is no class to tell and the result is 0.
uint32_t ClassAt(uint32_t address, int32_t length) { return length >= 4 ? MediaMpegSystemCodeClass(address) : 0; }

}  // namespace

uint32_t MediaMovieAnalysisInit() {
  const uint32_t result = MediaDemuxInit(kMovieAnalysisDemuxCount, rex::GuestAddressOf(&(*gMovieDemuxArea)[0]));
  if (result != 0) return MediaMovieErrorCallback(0, kMovieAnalysisInitFailed);
  *gMovieShortWrites = 0;
  return 0;
}

void MediaMovieAnalysisFinish() { MediaDemuxFinish(); }

// Gives each field a start value that real data replaces. The smallest stamps start at the largest
// number so that the first stamp compared is lower, and a unit_carry of -1 means that no end
// code's unit is being followed. The demuxer word is wiped too without a release, so this must run
// before a demuxer is stored.
void MediaMovieAnalysisReset(uint32_t analysis) {
  MovieAnalysis& record = *rex::GuestPtr<MovieAnalysis>(analysis);
  record = MovieAnalysis{};
  record.first_video_stamp = -1;
  record.smallest_audio_stamp[0] = std::numeric_limits<int64_t>::max();
  record.smallest_audio_stamp[1] = std::numeric_limits<int64_t>::max();
  record.last_video_number = std::numeric_limits<int32_t>::max();
  record.last_audio_number = std::numeric_limits<int32_t>::max();
  record.first_video_number = -1;
  record.first_audio_number = -1;
  record.selected_video = -1;
  record.selected_audio = -1;
  record.unit_carry = -1;
}

uint32_t MediaMovieAnalysisOpen(uint32_t movie) {
  const uint32_t analysis = rex::GuestAddressOf(&AnalysisOf(movie));
  MovieSetOf(movie, kMovieSetAnalysis).owner_word = analysis;
  MediaMovieAnalysisReset(analysis);
  const uint32_t demux = MediaDemuxCreate();
  if (demux == 0) return MediaMovieError(0, kMovieAnalysisNoDemux);
  // The movie goes along as the callback's user word, so that demuxer errors can be tied to it. If
  // the callback is refused, the demuxer is given back here, because the record does not hold it
  // yet and closing could not find it.
  if (MediaDemuxSetErrorCallback(demux, rex::GuestAddressOfFunction<&MediaMovieErrorCallback>(), movie) != 0) {
    MediaDemuxRelease(demux);
    return MediaMovieError(0, kMovieAnalysisCallbackRefused);
  }
  AnalysisOf(movie).demux = demux;
  // Opening clears the sector hook, so a hook has to be installed after this call.
  MovieWordsOf(movie).sector_hook = MovieSectorHook{};
  return 0;
}

uint32_t MediaMovieAnalysisClose(uint32_t movie) {
  // The handle is kept when the release fails and forgotten once it succeeds.
  if (MediaDemuxRelease(AnalysisOf(movie).demux) != 0) return MediaMovieError(movie, kMovieAnalysisReleaseFailed);
  AnalysisOf(movie).demux = 0;
  return 0;
}

uint32_t MediaMovieAnalysisFail(uint32_t movie) { return MediaMovieError(movie, kMovieAnalysisFailed); }

// After this MediaMovieAnalysisAllEnded returns 1, and MediaMovieAnalysisServe returns before it
// touches the input.
void MediaMovieAnalysisMarkEnded(uint32_t movie) {
  MediaMovieSetHandlerWordB(movie, kMovieSetAnalysis, 1);
  ForEachOutput(movie, [&](int32_t slot) { MediaMovieSetStreamAttrB(movie, slot, 1); });
}

// With no output slot at all the answer is 1, so a movie without outputs is not analysed.
uint32_t MediaMovieAnalysisAllEnded(uint32_t movie) {
  bool all = true;
  ForEachOutput(movie, [&](int32_t slot) { all = all && MediaMovieGetStreamAttrB(movie, slot) == 1; });
  return all ? 1 : 0;
}

uint32_t MediaMovieAnalysisAnyReady(uint32_t movie) {
  bool any = false;
  ForEachOutput(movie, [&](int32_t slot) { any = any || MediaMovieGetStreamAttrA(movie, slot) == 1; });
  return any ? 1 : 0;
}

void MediaMovieAnalysisSetReady(uint32_t movie, int32_t value) {
  ForEachOutput(movie, [&](int32_t slot) { MediaMovieSetStreamAttrA(movie, slot, value); });
}

void MediaMovieAnalysisCheckInputEnd(uint32_t movie, uint32_t out_ended) {
  const bool ended = InputEnded(movie);
  if (ended) MediaMovieAnalysisMarkEnded(movie);
  if (out_ended != 0) rex::Store<int32_t>(out_ended, ended ? 1 : 0);
}

// The flags must equal the end class exactly; an end bit combined with others does not count here.
uint32_t MediaMovieAnalysisStopAtEnd(uint32_t movie, uint32_t class_flags) {
  return class_flags == kMediaSysClassEnd && !EndGoesOn(movie) ? 1 : 0;
}

// The threshold is the override if it is positive, else the size of the input area, else the
// prebuffer parameter, and it is capped at that parameter. With a prebuffer of 5000 and no
// override, an area of 3000 gives 3000 and an area of 9000 gives 5000.
uint32_t MediaMovieAnalysisEnoughBuffered(uint32_t movie) {
  const int32_t prebuffer = MediaMovieGetParam(movie, kMovieParamPrebuffer);
  int32_t threshold = MovieWordsOf(movie).prebuffer_override;
  if (threshold <= 0) {
    const auto size = static_cast<int32_t>(MediaMovieGetStreamAreaSize(movie, InputSlot(movie)));
    threshold = size > 0 ? size : prebuffer;
  }
  threshold = std::min(threshold, prebuffer);
  return MediaMovieGetStreamPosition(movie, 0) >= threshold ? 1 : 0;
}

// Marks the outputs ready together. Once one of them is ready nothing more is done, so later calls
// do not set marks again that may have been changed since.
void MediaMovieAnalysisSyncReady(uint32_t movie) {
  if (MediaMovieAnalysisAnyReady(movie) != 0) return;
  if (MediaMovieGetStreamAttrA(movie, InputSlot(movie)) != 1) return;
  if (MediaMovieAnalysisEnoughBuffered(movie) == 0) return;
  MediaMovieAnalysisSetReady(movie, 1);
}

void MediaMovieAnalysisStreamMaxima(uint32_t movie, uint32_t out_first, uint32_t out_second) {
  MovieAnalysis& analysis = AnalysisOf(movie);
  rex::GuestLocal<MediaDemuxSystemHeader> record;
  // Both maxima start at 0, so a negative bound in a slot has no effect.
  // MediaMovieAnalysisStoreTotals relies on the results not being negative.
  int32_t first = 0;
  int32_t second = 0;
  for (int32_t slot = 0; slot < kMediaDemuxStreamSlots; ++slot) {
    MediaDemuxGetStreamInfo(analysis.demux, slot, record.address());
    first = std::max(first, static_cast<int32_t>(record->audio_bound));
    second = std::max(second, static_cast<int32_t>(record->video_bound));
  }
  analysis.first_maximum = first;
  analysis.second_maximum = second;
  if (out_first != 0) rex::Store<int32_t>(out_first, first);
  if (out_second != 0) rex::Store<int32_t>(out_second, second);
}

void MediaMovieAnalysisStoreTotals(uint32_t movie) {
  MovieLayerWords& words = MovieWordsOf(movie);
  const uint32_t demux = words.analysis.demux;
  rex::GuestLocal<MediaDemuxPackInfo> totals;
  MediaDemuxGetPackInfo(demux, totals.address());
  if (const int32_t total = totals->mux_rate; total > 0) words.info_total = total;
  rex::GuestLocal<MediaDemuxSystemHeader> stream;
  MediaDemuxGetStreamInfo(demux, 1, stream.address());
  if (const auto value = static_cast<int32_t>(stream->fixed_flag); value != -1) words.info_video_value = value;
  // Each of these two is filled once: -1 means not yet known, and a stored maximum is at least 0,
  // so later maxima do not replace it.
  if (words.info_first_stream == -1) words.info_first_stream = words.analysis.first_maximum;
  if (words.info_second_stream == -1) words.info_second_stream = words.analysis.second_maximum;
}

// Switches audio or video off when the matching drop parameter is set and nothing of that kind has
// arrived. Each test also waits for a handler set's word A to be 1, so a count that is still 0 is
// not acted on before that.
void MediaMovieAnalysisDropEmptyKinds(uint32_t movie) {
  if (MediaMovieGetParam(movie, kMovieParamAudio) != 0 && MediaMovieGetParam(movie, kMovieParamDropNoAudio) != 0 &&
      MediaMovieGetStreamPosition(movie, 2) == 0 && MediaMovieGetHandlerWordA(movie, kMovieSet6) == 1) {
    MediaMovieSetParam(movie, kMovieParamAudio, 0);
  }
  if (MediaMovieGetParam(movie, kMovieParamVideo) != 0 && MediaMovieGetParam(movie, kMovieParamDropNoVideo) != 0 &&
      MediaMovieGetStreamPosition(movie, 1) == 0 && AnalysisOf(movie).second_maximum == 0 &&
      MediaMovieGetHandlerWordA(movie, kMovieSetAudioCtl) == 1) {
    MediaMovieSetParam(movie, kMovieParamVideo, 0);
  }
}

void MediaMovieAnalysisComplete(uint32_t movie) {
  // The maxima come first because the two last steps read them from the analysis record.
  MediaMovieAnalysisStreamMaxima(movie, 0, 0);
  MediaMovieAnalysisSyncReady(movie);
  MediaMovieAnalysisStoreTotals(movie);
  MediaMovieAnalysisDropEmptyKinds(movie);
}

uint32_t MediaMovieAnalysisServer(uint32_t movie) {
  MediaMovieTraceServerBegin(movie);
  const uint32_t result = MediaMovieAnalysisServe(movie);
  MovieLayerWords& words = MovieWordsOf(movie);
  // The three counters are the input total, the bytes consumed and the bytes skipped.
  MediaMovieTraceServerEnd(rex::GuestAddressOf(&words.analysis_counters[0]),
                           rex::GuestAddressOf(&words.analysis_counters[1]),
                           rex::GuestAddressOf(&words.analysis_counters[2]));
  return result;
}

uint32_t MediaMovieAnalysisServe(uint32_t movie) {
  if (MediaMovieAnalysisAllEnded(movie) != 0) return 0;
  // Set again on each call, so a changed callback pair takes effect with the next run.
  MediaMovieAnalysisApplyLimits(movie);
  MediaMovieAnalysisRun(movie);
  // The state is read after the run, so a change made during it, for instance by a callback, is
  // respected.
  if (MovieAt(movie).state == 2) MediaMovieAnalysisComplete(movie);
  return 0;
}

// Handles one unit per turn. The stop request is looked at before each unit, so a callback can end
// the loop without cutting a unit short.
uint32_t MediaMovieAnalysisRun(uint32_t movie) {
  MovieLayerWords& words = MovieWordsOf(movie);
  rex::GuestLocal<rex::be<uint32_t>[2]> part;
  rex::GuestLocal<rex::be<int32_t>[2]> moved;  // consumed, skipped
  int64_t total = 0;
  while (words.stop_request == 0) {
    if (MediaMovieAnalysisPeekInput(movie, rex::GuestAddressOf(&(*part)[0]), rex::GuestAddressOf(&(*part)[1])) != 0) {
      break;
    }
    if (MediaMovieAnalysisStep(movie, (*part)[0], static_cast<int32_t>(static_cast<uint32_t>((*part)[1])),
                               rex::GuestAddressOf(&(*moved)[0]), rex::GuestAddressOf(&(*moved)[1])) != 0) {
      break;
    }
    const int32_t consumed = (*moved)[0];
    const int32_t skipped = (*moved)[1];
    words.analysis_counters[1] = words.analysis_counters[1] + static_cast<uint64_t>(static_cast<int64_t>(consumed));
    words.analysis_counters[2] = words.analysis_counters[2] + static_cast<uint64_t>(static_cast<int64_t>(skipped));
    // Nothing consumed means that the step needs more data or has reached the end; another turn
    // would see the same bytes and loop forever.
    if (consumed == 0) break;
    if (MediaMovieAnalysisConsumeInput(movie, consumed) != 0) break;
    total += static_cast<int64_t>(consumed) + skipped;
    const int32_t budget = MediaMovieGetParam(movie, kMovieParamByteBudget);
    // A budget of -1 means no limit. The test comes after the unit, so a call handles at least one
    // unit even with a budget of 0 and may go past the limit by the last one.
    if (budget != -1 && total >= budget) break;
  }
  MediaMovieAnalysisCountInput(movie);
  return 0;
}

uint32_t MediaMovieAnalysisPeekInput(uint32_t movie, uint32_t out_address, uint32_t out_length) {
  // Cleared first, so a caller sees an empty chunk when the slot gives an error.
  rex::Store<uint32_t>(out_address, 0);
  rex::Store<int32_t>(out_length, 0);
  rex::GuestLocal<MovieChunkView> view;
  const uint32_t result = MediaMovieSlotChunks1(movie, InputSlot(movie), view.address());
  if (result != 0) return result;
  // Just the first contiguous part of the view is used; a part beyond it is left for a later peek,
  // after this one has been consumed.
  const uint32_t address = view->first_address;
  const int32_t length = view->first_length;
  rex::Store<uint32_t>(out_address, address);
  rex::Store<int32_t>(out_length, length);
  MovieSectorHook& hook = MovieWordsOf(movie).sector_hook;
  // Calls the hook at the start of a sector, once the whole sector is buffered. Peeking consumes
  // nothing and may happen repeatedly at one address, so last_start keeps the hook from running
  // again for the same sector.
  if (length >= kMovieSectorSize && address != hook.last_start && hook.consumed % kMovieSectorSize == 0) {
    if (hook.function != 0) rex::GuestCall(hook.function, static_cast<uint32_t>(hook.user), address, length);
    hook.last_start = address;
  }
  return 0;
}

uint32_t MediaMovieAnalysisConsumeInput(uint32_t movie, int32_t n) {
  const uint32_t result = MediaMovieSlotMove1(movie, InputSlot(movie), n);
  // Counts just the bytes that really moved; a wrong count would shift the sector alignment that
  // MediaMovieAnalysisPeekInput tests.
  if (result == 0) {
    MovieSectorHook& hook = MovieWordsOf(movie).sector_hook;
    hook.consumed = hook.consumed + static_cast<uint32_t>(n);
  }
  return result;
}

// Installs pair 0 as the demuxer's callback for system headers. Pair 1, for packs, is set in
// MediaMovieAnalysisStep.
void MediaMovieAnalysisApplyLimits(uint32_t movie) {
  const MovieLayerWords& words = MovieWordsOf(movie);
  MediaDemuxSetSystemHeaderCallback(words.analysis.demux, static_cast<uint32_t>(words.demux_pairs[0][0]),
                                    static_cast<uint32_t>(words.demux_pairs[0][1]));
}

void MediaMovieAnalysisCountInput(uint32_t movie) {
  rex::GuestLocal<rex::be<uint32_t>> reader;
  if (MediaMovieGetStreamReader(movie, InputSlot(movie), reader.address()) != 0) return;
  rex::GuestLocal<rex::be<uint32_t>[2]> totals;
  MediaMovieStreamTotals(static_cast<uint32_t>(*reader), rex::GuestAddressOf(&(*totals)[0]),
                         rex::GuestAddressOf(&(*totals)[1]));
  MovieLayerWords& words = MovieWordsOf(movie);
  // The stream reports a 32-bit total, which is carried over into the 64-bit counter. Without a
  // reader the counter keeps its value.
  words.analysis_counters[0] = MediaExtendCounter64(words.analysis_counters[0], (*totals)[0]);
}

uint32_t MediaMovieAnalysisAtInputEnd(uint32_t movie, uint32_t position) {
  const MovieStreamSlot& slot = MovieAt(movie).stream_slots[InputSlot(movie)];
  // Without a ring reader, a pending entry means that more input follows this area, so its end is
  // not the end of the input.
  if (slot.ring_reader == 0 && (slot.pending[0] != 0 || slot.pending[1] != 0)) return 0;
  return position == slot.area_base + slot.area_size ? 1 : 0;
}

// An empty range counts as all zero.
uint32_t MediaBytesAllZero(uint32_t address, int32_t n) {
  if (n <= 0) return 1;
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(address);
  return std::all_of(bytes, bytes + n, [](uint8_t byte) { return byte == 0; }) ? 1 : 0;
}

uint32_t MediaMovieAnalysisCanParse(uint32_t movie, uint32_t address, int32_t length) {
  const uint32_t class_flags = length > 3 ? MediaMpegSystemCodeClass(address) : 0;
  MovieHandlerSet& set = MovieSetOf(movie, kMovieSetAnalysis);
  // Remembers the position just behind the first end code, whose length is 4. A negative value
  // means none has been seen, so later end codes do not move it.
  if (class_flags == kMediaSysClassEnd && set.end_position < 0) {
    set.end_position = MediaMovieGetStreamBase(movie, InputSlot(movie)) + 4;
  }
  if (MediaMovieAnalysisStopAtEnd(movie, class_flags) != 0) {
    MediaMovieAnalysisMarkEnded(movie);
    return 0;
  }
  // Fewer than four bytes cannot hold a code, and no more will come, so the leftover is dropped
  // and the outputs end.
  if (length < 4 && InputEnded(movie)) {
    MediaMovieAnalysisCheckInputEnd(movie, 0);
    return 0;
  }
  if (length >= kMovieAnalysisWholeLength) return 1;
  // A unit start with fewer bytes buffered waits for the rest; once the input
  // has ended no rest comes, so it is parsed as it is (the parse step ends the
  // analysis when the unit is cut).
  if (class_flags == kMediaSysClassPack || class_flags == kMediaSysClassPacket) return InputEnded(movie) ? 1 : 0;
  // Anything else needs no complete unit. Short input that has not ended also gets here;
  // resynchronising then normally consumes nothing, and the run waits for more.
  return 1;
}

void MediaMovieAnalysisResync(uint32_t movie, uint32_t address, int32_t length, uint32_t out_skip) {
  const int32_t unit = MovieWordsOf(movie).unit_size;
  int32_t count = 0;
  // A whole unit of zeros is padding and is skipped in one go instead of byte by byte.
  if (unit > 0 && length >= unit + 3 && MediaBytesAllZero(address, unit) != 0) {
    count = unit;
  } else {
    constexpr uint32_t kUnitStarts = kMediaSysClassPack | kMediaSysClassPacket | kMediaSysClassEnd;
    while (length - count >= 4 && (MediaMpegSystemCodeClass(address + count) & kUnitStarts) == 0) ++count;
    // The scan needs four bytes to test a code, so up to three are left, and a code may start in
    // them. With 10 bytes of junk it stops at 7 and keeps 3 for the next call; at the end of the
    // input, or with the skip-tail parameter set, it takes all 10.
    const int32_t rest = length - count;
    if (rest >= 1 && rest <= 3 &&
        (MediaMovieAnalysisAtInputEnd(movie, address + length) != 0 ||
         MediaMovieGetParam(movie, kMovieParamSkipTail) != 0)) {
      count = length;
    }
  }
  rex::Store<int32_t>(out_skip, count);
}

uint32_t MediaMovieAnalysisStep(uint32_t movie, uint32_t address, int32_t length, uint32_t out_consumed,
                                uint32_t out_skipped) {
  // Both results start at 0, so each early return below tells the run loop to stop and wait.
  rex::Store<int32_t>(out_consumed, 0);
  rex::Store<int32_t>(out_skipped, 0);
  if (MediaMovieAnalysisCanParse(movie, address, length) == 0) return 0;
  MovieLayerWords& words = MovieWordsOf(movie);
  MovieAnalysis& analysis = words.analysis;
  const uint32_t class_flags = ClassAt(address, length);
  MediaDemuxSetPackCallback(analysis.demux, static_cast<uint32_t>(words.demux_pairs[1][0]),
                            static_cast<uint32_t>(words.demux_pairs[1][1]));
  // The demuxer gets a packet callback just while the movie has a notify function; otherwise 0
  // removes it.
  MediaDemuxSetPacketCallback(
      analysis.demux, words.notify_function != 0 ? rex::GuestAddressOfFunction<&MediaMovieAnalysisNotify>() : 0, movie);
  rex::GuestLocal<rex::be<uint32_t>[2]> parsed;  // header length, class
  uint32_t result = 0;
  if (MediaDemuxParse(analysis.demux, address, length, rex::GuestAddressOf(&(*parsed)[0]),
                      rex::GuestAddressOf(&(*parsed)[1])) != 0) {
    result = MediaMovieError(movie, kMovieAnalysisParseFailed);
  }
  const auto header = static_cast<int32_t>(static_cast<uint32_t>((*parsed)[0]));
  const uint32_t parsed_class = (*parsed)[1];
  const int32_t unit =
      words.sector_hook.function != 0 ? kMovieSectorSize : MediaMovieGetParam(movie, kMovieParamEndUnit);
  const int32_t unit_size = words.unit_size;
  if ((parsed_class & kMediaSysClassEnd) != 0 && EndGoesOn(movie)) {
    // The rest of the end code's unit, but never more than is buffered.
    const int32_t taken = std::clamp(unit, 0, std::max(length, 0));
    rex::Store<int32_t>(out_consumed, taken);
    // Starts following the end code's unit, so that its remaining bytes are not counted as skipped
    // when resynchronising passes over them.
    analysis.unit_carry = taken;
    return result;
  }
  if (class_flags != 0) {
    if ((parsed_class & kMediaSysClassPacket) != 0) {
      rex::GuestLocal<rex::be<int32_t>[2]> dispatched;  // payload, done
      result =
          MediaMovieAnalysisDispatch(movie, address + static_cast<uint32_t>(header), length - header,
                                     rex::GuestAddressOf(&(*dispatched)[0]), rex::GuestAddressOf(&(*dispatched)[1]));
      // If the dispatch is not done, consumed stays 0: the packet remains in the input and is
      // parsed again on a later call.
      if ((*dispatched)[1] == 1) rex::Store<int32_t>(out_consumed, header + (*dispatched)[0]);
      analysis.unit_carry = -1;
      return result;
    }
    // A pack, a system header or an end code that does not end the analysis.
    if (length > unit_size || (InputEnded(movie) && header > 0)) {
      // At least one byte is taken, since a header length of 0 would stop the loop at this spot
      // for good. The bytes count as skipped too, because they carry no payload.
      const int32_t taken = std::max(header, 1);
      rex::Store<int32_t>(out_consumed, taken);
      rex::Store<int32_t>(out_skipped, taken);
    } else if (InputEnded(movie)) {
      // The input has ended and no header could be parsed, so the unit is cut and the analysis
      // ends here.
      MediaMovieAnalysisMarkEnded(movie);
    }
    return result;
  }
  rex::GuestLocal<rex::be<int32_t>> skip;
  MediaMovieAnalysisResync(movie, address, length, skip.address());
  const int32_t s = static_cast<int32_t>(*skip);
  int32_t skipped = s;
  const int32_t carry = analysis.unit_carry;
  // Bytes that still belong to the end code's unit do not count as skipped. With a unit size of
  // 2048 and a carry of 500, passing 1000 bytes gives carry 1500 and 0 skipped; the next 1000 give
  // 2500 - 2048 = 452 skipped. Once the carry has reached the unit size, all bytes count, until a
  // packet sets it back to -1.
  if (s > 0 && carry >= 0) {
    if (carry < unit_size) {
      if (carry + s <= unit_size) {
        skipped = 0;
      } else {
        skipped = carry + s - unit_size;
      }
    }
    analysis.unit_carry = carry + s;
  }
  rex::Store<int32_t>(out_consumed, s);
  rex::Store<int32_t>(out_skipped, skipped);
  return result;
}

REX_FUNC(MediaMovieAnalysisInit);
REX_FUNC(MediaMovieAnalysisFinish);
REX_FUNC(MediaMovieAnalysisOpen);
REX_FUNC(MediaMovieAnalysisClose);
REX_FUNC(MediaMovieAnalysisFail);
REX_FUNC(MediaMovieAnalysisServer);
REX_FUNC(MediaMovieAnalysisServe);
REX_FUNC(MediaMovieAnalysisReset);
REX_FUNC(MediaMovieAnalysisComplete);
REX_FUNC(MediaMovieAnalysisSyncReady);
REX_FUNC(MediaMovieAnalysisEnoughBuffered);
REX_FUNC(MediaMovieAnalysisStreamMaxima);
REX_FUNC(MediaMovieAnalysisStoreTotals);
REX_FUNC(MediaMovieAnalysisDropEmptyKinds);
REX_FUNC(MediaMovieAnalysisMarkEnded);
REX_FUNC(MediaMovieAnalysisAllEnded);
REX_FUNC(MediaMovieAnalysisAnyReady);
REX_FUNC(MediaMovieAnalysisSetReady);
REX_FUNC(MediaMovieAnalysisCheckInputEnd);
REX_FUNC(MediaMovieAnalysisStopAtEnd);
REX_FUNC(MediaMovieAnalysisRun);
REX_FUNC(MediaMovieAnalysisStep);
REX_FUNC(MediaMovieAnalysisCanParse);
REX_FUNC(MediaMovieAnalysisResync);
REX_FUNC(MediaMovieAnalysisPeekInput);
REX_FUNC(MediaMovieAnalysisConsumeInput);
REX_FUNC(MediaMovieAnalysisApplyLimits);
REX_FUNC(MediaMovieAnalysisCountInput);
REX_FUNC(MediaMovieAnalysisAtInputEnd);
REX_FUNC(MediaBytesAllZero);
