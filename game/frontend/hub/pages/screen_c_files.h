// The page viewer's file slots: each holds a load request while its file
// loads and the file's loaded-data handle once the viewer has taken it over.
// A request the loader refuses leaves the slot empty (logged); a file that
// fails to load is taken over as an empty slot (logged), so nothing is drawn
// from it and no wait hangs on it.
#pragma once

#include <cstdint>

// Requests archive entry `file_id` into `slot`.
void ScreenCFileRequest(int32_t slot, int32_t file_id);
// Whether the slot's request is over: none, loaded or failed.
bool ScreenCFileOver(int32_t slot);
// Moves the handle of the slot's finished request into ScreenCData and closes
// the request; returns the file's data, 0 when the slot held no request or its
// file failed.
uint32_t ScreenCFileTake(int32_t slot);
// Releases the slot's loaded data, if any.
void ScreenCDataDrop(int32_t slot);
// Closes every open request and releases every held file of the viewer.
void ScreenCFilesDrop();
// The data of the file the slot holds, 0 when it holds none.
uint32_t ScreenCSlotData(int32_t slot);
