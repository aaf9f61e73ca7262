#include "game/frontend/hub/pages/screen_c_files.h"

#include <string_view>

#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"

namespace {

// The name the page viewer's file words are logged under.
constexpr std::string_view kScreenCFileOwner = "page viewer";

}  // namespace

void ScreenCFileRequest(int32_t slot, int32_t file_id) {
  (*ScreenCRequests)[slot] = FileWordRequest(file_id, 1, kScreenCFileOwner);
}

bool ScreenCFileOver(int32_t slot) { return !FileWordLoading((*ScreenCRequests)[slot]); }

uint32_t ScreenCFileTake(int32_t slot) {
  rex::be<uint32_t>& word = (*ScreenCRequests)[slot];
  if (word == 0u) return 0;
  const uint32_t data = FileWordTakeHandle(word, kScreenCFileOwner);
  (*ScreenCData)[slot] = word;  // the handle, or 0 for a file that did not load
  word = 0u;
  return data;
}

void ScreenCDataDrop(int32_t slot) { FileWordDrop((*ScreenCData)[slot], kScreenCFileOwner); }

void ScreenCFilesDrop() {
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) {
    FileWordDrop((*ScreenCRequests)[slot], kScreenCFileOwner);
    ScreenCDataDrop(slot);
  }
}

uint32_t ScreenCSlotData(int32_t slot) {
  const uint32_t handle = (*ScreenCData)[slot];
  return handle == 0 ? 0 : static_cast<uint32_t>(LoadedDataAt(handle).data);
}
