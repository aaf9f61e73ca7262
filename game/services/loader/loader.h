// The resource loader: requests for files by path or by archive entry, served
// one at a time from the head of the pending list, 256 sectors per frame,
// with decompression of archived files on the platform's worker and
// reference-counted handles shared by every requester of the same file.
#pragma once

#include <cstdint>

#include "game/render/resources/loader_records.h"

// Returns a LoadRequest, or kLoaderNoRecord when no record is free or the path does not fit.
uint32_t LoaderRequestByName(uint32_t path, uint32_t destination, int32_t want_handle);
// Returns a LoadRequest for entry (id & 0xFFFF) of archive slot id >> 16, or kLoaderNoRecord
// when no record is free or the slot does not exist.
uint32_t LoaderRequest(int32_t file_id, uint32_t destination, int32_t want_handle);
void LoaderService();
void LoaderAdvance();
void LoaderClose(uint32_t request, int32_t at_once);
void LoaderCloseAll(int32_t at_once);
void LoaderReleaseData(uint32_t handle);
void LoaderFreeHandle(uint32_t handle);
void LoaderFreeRequest(uint32_t request);
void LoaderUnlink(uint32_t request);
uint32_t LoaderFindData(uint32_t request);
// Hands the caller the loaded data's handle of a finished request, whose
// reference the caller then owns, and closes the request; 0, the request
// closed all the same, when it holds no loaded data.
uint32_t LoaderTakeHandle(uint32_t request);

// Stops the transfer in progress, waits for a running decompression, closes the
// parked files, frees the buffers the loader owns and empties the pools and the
// queue; a nonzero argument also empties the archive slots.
void LoaderReset(int32_t reset_archives);
// With close_all set, closes every parked file and frees its buffer; returns the parked count [LoaderCloseFiles].
int32_t LoaderCloseParked(int32_t close_all);

// Shared with the archives.
uint32_t LoaderTakeRequest();
void LoaderQueue(uint32_t request, bool at_head);
// The loader's records at a guest address.
inline LoadRequest& LoadRequestAt(uint32_t address) { return *rex::GuestPtr<LoadRequest>(address); }
inline LoadedData& LoadedDataAt(uint32_t address) { return *rex::GuestPtr<LoadedData>(address); }
