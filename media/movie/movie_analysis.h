// Handler set 1, the header analysis: it reads the system stream that set 0
// puts into its input slot, splits it with the demultiplexer into packs,
// system headers and packets, and hands each packet to the dispatch
// (movie_dispatch.h). Its set-up, the readiness and end of its three outputs
// (video, audio, private data), the parse loop with its byte budget, the parse
// step, the resynchronisation over bytes that start no unit, the byte
// counters, and the results it leaves once the movie's state is 2.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieAnalysisInitFailed = 0xFF000D01;
inline constexpr uint32_t kMovieAnalysisParseFailed = 0xFF000D03;
inline constexpr uint32_t kMovieAnalysisNoDemux = 0xFF000D08;
inline constexpr uint32_t kMovieAnalysisCallbackRefused = 0xFF000D09;
inline constexpr uint32_t kMovieAnalysisReleaseFailed = 0xFF000D0A;
inline constexpr uint32_t kMovieAnalysisFailed = 0xFF000D0B;
inline constexpr int32_t kMovieAnalysisDemuxCount = 8;
inline constexpr int32_t kMovieAnalysisWholeLength = 64;  // a unit start is parsed once this much is buffered
inline constexpr int32_t kMovieSectorSize = 2048;

// Library start-up and finish.
uint32_t MediaMovieAnalysisInit();
void MediaMovieAnalysisFinish();
// Handlers of set 1 (movie first; 0 unless an error is reported and returned).
uint32_t MediaMovieAnalysisOpen(uint32_t movie);
uint32_t MediaMovieAnalysisClose(uint32_t movie);
uint32_t MediaMovieAnalysisFail(uint32_t movie);
uint32_t MediaMovieAnalysisServer(uint32_t movie);
uint32_t MediaMovieAnalysisServe(uint32_t movie);

void MediaMovieAnalysisReset(uint32_t analysis);
void MediaMovieAnalysisComplete(uint32_t movie);
void MediaMovieAnalysisSyncReady(uint32_t movie);
uint32_t MediaMovieAnalysisEnoughBuffered(uint32_t movie);
// first: the largest audio bound, second: the largest video bound of the demultiplexer's three stream records.
void MediaMovieAnalysisStreamMaxima(uint32_t movie, uint32_t out_first, uint32_t out_second);
void MediaMovieAnalysisStoreTotals(uint32_t movie);
void MediaMovieAnalysisDropEmptyKinds(uint32_t movie);

// The outputs' words (output slot 8 is skipped).
void MediaMovieAnalysisMarkEnded(uint32_t movie);
uint32_t MediaMovieAnalysisAllEnded(uint32_t movie);
uint32_t MediaMovieAnalysisAnyReady(uint32_t movie);
void MediaMovieAnalysisSetReady(uint32_t movie, int32_t value);
// Ends the analysis when its input has ended; *ended (when given) tells whether it has.
void MediaMovieAnalysisCheckInputEnd(uint32_t movie, uint32_t out_ended);
uint32_t MediaMovieAnalysisStopAtEnd(uint32_t movie, uint32_t class_flags);

// The parse loop and its step.
uint32_t MediaMovieAnalysisRun(uint32_t movie);
uint32_t MediaMovieAnalysisStep(uint32_t movie, uint32_t address, int32_t length, uint32_t out_consumed,
                                uint32_t out_skipped);
uint32_t MediaMovieAnalysisCanParse(uint32_t movie, uint32_t address, int32_t length);
void MediaMovieAnalysisResync(uint32_t movie, uint32_t address, int32_t length, uint32_t out_skip);
uint32_t MediaMovieAnalysisPeekInput(uint32_t movie, uint32_t out_address, uint32_t out_length);
uint32_t MediaMovieAnalysisConsumeInput(uint32_t movie, int32_t n);
void MediaMovieAnalysisApplyLimits(uint32_t movie);
void MediaMovieAnalysisCountInput(uint32_t movie);
uint32_t MediaMovieAnalysisAtInputEnd(uint32_t movie, uint32_t position);
uint32_t MediaBytesAllZero(uint32_t address, int32_t n);
