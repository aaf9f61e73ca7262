/*
 * Moves a file from its request word to its data word and releases both.
 */
#include "game/frontend/hub/hub_file_slots.h"

#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"

uint32_t HubFileSlotTake(rex::be<uint32_t>& request, rex::be<uint32_t>& data, std::string_view owner) {
  if (request == 0u) return 0;
  // The old handle goes before data is overwritten below; clearing request afterwards leaves data
  // as the handle's one owner.
  FileWordDrop(data, owner);
  const uint32_t bytes = FileWordTakeHandle(request, owner);
  data = request;  // the handle, or 0 for a file that did not load
  request = 0u;
  return bytes;
}

void HubFileSlotDrop(rex::be<uint32_t>& request, rex::be<uint32_t>& data, std::string_view owner) {
  FileWordDrop(request, owner);
  FileWordDrop(data, owner);
}

uint32_t HubFileSlotData(uint32_t data) { return data == 0 ? 0 : static_cast<uint32_t>(LoadedDataAt(data).data); }
