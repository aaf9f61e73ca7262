/*
 * Builds the selection block that SelectionFileFor checks and WalkChain reads: a header naming the
 * file and its switch count, then the entries. It returns 0 quietly for a file tagged as having no
 * switch tree, and 0 with an error when the pool has no room.
 */
#include "game/model/constants.h"
#include "game/model/data/model_check.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The file's type tag against the tag of files without a switch tree, byte by
// byte, stopping early at a zero byte in both.
bool HasNoSwitchTree(uint32_t file) {
  // The tag is compared with bytes 1 to 3 of the file; byte 0 takes no part.
  const char* tag = qvr1::model::kNoSelectionTag;
  for (uint32_t i = 0; i < 3; ++i) {
    const auto c = static_cast<char>(rex::Load<uint8_t>(file + 1 + i));
    if (c != tag[i]) return false;
    if (c == 0) return true;
  }
  return true;
}

}  // namespace

uint32_t SwitchSelectionCreate(uint32_t file, uint32_t buffer) {
  // The tag is read only when a loaded extent is found around the address; otherwise the decision
  // falls to ModelFileAccepted.
  if (FileExtentAround(file).size != 0 && HasNoSwitchTree(file)) return 0;
  if (!ModelFileAccepted(file, "SwitchSelectionCreate")) return 0;
  const int32_t count = rex::GuestPtr<ModelFile>(file)->switch_count;
  // The additional entry is the room for the header, so three switch nodes take four entries'
  // worth of bytes. A caller's buffer must hold as much.
  const uint32_t size = (static_cast<uint32_t>(count) + 1) * sizeof(SwitchSelectionEntry);
  const uint32_t selection = buffer != 0 ? buffer : PoolAllocTagged(size, 0, "switch_select.cc", __LINE__);
  if (selection == 0) {
    qvr1::model::Log().error("SwitchSelectionCreate: no room in the game pool for a selection of {} bytes", size);
    return 0;
  }
  SwitchSelection& header = *rex::GuestPtr<SwitchSelection>(selection);
  header.file = file;
  header.count = count;
  SwitchSelectionEntry* entries = SwitchSelectionEntries(selection);
  // Zero selects alternative 0, so nodes start on their first alternative; hiding one takes a
  // negative selection.
  for (int32_t k = 0; k < count; ++k) entries[k] = {0, 0};
  return selection;
}

REX_FUNC(SwitchSelectionCreate);
