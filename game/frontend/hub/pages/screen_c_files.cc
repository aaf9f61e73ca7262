/*
 * Keeps two words per file slot, a request and a loaded-data handle, and moves a file from request
 * through the wait to take and drop.
 */
#include "game/frontend/hub/pages/screen_c_files.h"

#include <string_view>

#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/services/loader/file_words.h"

namespace {

// The name the page viewer's file words are logged under.
constexpr std::string_view kScreenCFileOwner = "page viewer";

}  // namespace

void ScreenCFileRequest(int32_t slot, int32_t file_id) {
  (*ScreenCRequests)[slot] = FileWordRequest(file_id, 1, kScreenCFileOwner);
}

// Also true for a slot without a request, so callers can test slots they never filled.
bool ScreenCFileOver(int32_t slot) { return !FileWordLoading((*ScreenCRequests)[slot]); }

uint32_t ScreenCFileTake(int32_t slot) {
  return HubFileSlotTake((*ScreenCRequests)[slot], (*ScreenCData)[slot], kScreenCFileOwner);
}

void ScreenCDataDrop(int32_t slot) { FileWordDrop((*ScreenCData)[slot], kScreenCFileOwner); }

void ScreenCFilesDrop() {
  // Covers both words, since a slot may still be loading.
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) {
    HubFileSlotDrop((*ScreenCRequests)[slot], (*ScreenCData)[slot], kScreenCFileOwner);
  }
}

uint32_t ScreenCSlotData(int32_t slot) { return HubFileSlotData((*ScreenCData)[slot]); }
