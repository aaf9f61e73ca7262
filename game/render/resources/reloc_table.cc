// RunOnce's table of this program's preparation functions, one type tag each.
#include <algorithm>
#include <iterator>

#include "game/core/data/run_once.h"
#include "game/render/resources/relocators.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/guest_call.h"

// Model code elsewhere compares a looked-up preparer with these same guest addresses
// (RequireModelKind, SystemWorkListReleaseA), so a function replaced here must be replaced there
// too.
void RunOnceTableFill() {
  const struct {
    uint32_t function;
    const char* tag;
  } preparers[] = {
      {rex::GuestAddressOfFunction<&RelocModelFile>(), "MDF"},
      {rex::GuestAddressOfFunction<&RelocModelData>(), "MDD"},
      {rex::GuestAddressOfFunction<&RelocModelDataMesh>(), "MDM"},
      {rex::GuestAddressOfFunction<&RelocEntryRecords>(), "ENR"},
      {rex::GuestAddressOfFunction<&RelocEntryFields>(), "ENF"},
      {rex::GuestAddressOfFunction<&RelocEntryOffsets>(), "ENT"},
      {rex::GuestAddressOfFunction<&RelocCameraData>(), "CAM"},
      {rex::GuestAddressOfFunction<&RelocResourcePack>(), "RPK"},
      {rex::GuestAddressOfFunction<&ShapeDataRelocate>(), "SHP"},
  };
  RunOnceTable& table = *gRunOnceTable;
  // The whole table is reset before filling, so a repeated call ends in the same state and rows
  // past the listed ones keep nothing old.
  table = RunOnceTable{};
  table.count = -1;
  for (size_t i = 0; i < std::size(preparers); ++i) {
    table.entries[i].function = preparers[i].function;
    // Exactly three characters go in, without the literal's closing zero; HasTag likewise compares
    // three.
    std::copy_n(preparers[i].tag, 3, table.entries[i].tag);
  }
}
