// The video decoder library's start-up and its decoders: MediaVdecInit checks
// the library's build, lays a caller's work area out into a pool of decoder
// contexts and the shared table area and builds the library-wide tables;
// MediaVdecCreate hands out a free decoder and sets it up, MediaVdecDestroy
// takes it back, MediaVdecFinish ends the library.
#pragma once

#include <cstdint>

// The library's identification, which its start-up checks its build against.
inline constexpr char kMediaVdecBuildId[] = "qvr1 mpeg1 video decoder 1";

inline constexpr uint32_t kMediaVdecBuildCheckFailed = 0xFF03FF07;
inline constexpr uint32_t kMediaVdecStartCodeCheckFailed = 0xFF03FF09;
// A slot count that is not a positive multiple of six, or no work area.
inline constexpr uint32_t kMediaVdecBadWorkArea = 0xFF03FF0B;
inline constexpr uint32_t kMediaVdecBadHandleDestroy = 0xFF030201;

// 0 when the string at `id` is the library's identification, `context_bytes`
// the size of a decoder context and `alignment` the work area's; else -1.
int32_t MediaVdecCheckBuild(uint32_t id, uint32_t context_bytes, uint32_t alignment);

// Starts the library over `slots` slots (six a decoder) in the work area at
// `area` (MediaVdecWorkAreaBytes(slots) bytes); 0, or the failed check's code.
uint32_t MediaVdecInit(int32_t slots, uint32_t area);
// A decoder in use, or 0 when every decoder is in use.
uint32_t MediaVdecCreate();
uint32_t MediaVdecDestroy(uint32_t decoder);
// Ends the library: its worker threads stop.
void MediaVdecFinish();
void MediaVdecStartWorkers();
void MediaVdecStopWorkers();
// Takes a work record of the worker pool with the decoder's processor mask; 0 in WorkRecord when none is free.
void MediaVdecAttachWorkRecord(uint32_t decoder);

// Steps of the start-up and of a decoder's set-up.
uint32_t MediaVdecSelfCheck();
void MediaVdecLayoutWorkArea(int32_t slots, uint32_t area);
void MediaVdecPlaceClipTable();
void MediaVdecMarkAllFree();
uint32_t MediaVdecFindFree();
void MediaVdecSetupContext(uint32_t decoder);
void MediaVdecBindSharedTables(uint32_t decoder);
// The context's addresses of its own parts; also run on every copy of a context.
void MediaVdecBindBlockPointers(uint32_t decoder);
void MediaVdecBindWorkPointers(uint32_t decoder);
void MediaVdecSetupBlockOutput(uint32_t decoder);
void MediaVdecPictureInfoInit(uint32_t decoder);
