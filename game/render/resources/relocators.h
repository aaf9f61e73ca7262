// The preparation functions of relocatable data files, reached through the
// run-once registry by type tag. Each takes the file's guest address; offsets
// inside the file become guest addresses, and some kinds also get GPU objects
// and are registered in the system work block's lists. A file that does not
// hold together (an offset, count or record outside the file) is refused with
// a logged error and left unchanged.
#pragma once

#include <cstdint>

// The common header of the relocatable files.
inline constexpr uint32_t kRelocMarker = 0;
inline constexpr uint32_t kRelocEntryCount = 16;
inline constexpr uint32_t kRelocEntryTable = 20;
inline constexpr uint32_t kRelocSecondCount = 24;
inline constexpr uint32_t kRelocSecondOffset = 28;

void RelocEntryRecords(uint32_t file);
void RelocCameraData(uint32_t file);
void RelocEntryFields(uint32_t file);
void RelocEntryOffsets(uint32_t file);
void RelocModelData(uint32_t file);
void RelocModelDataMesh(uint32_t file);
void RelocModelFile(uint32_t file);
void RelocResourcePack(uint32_t file);

// Fills RunOnce's table with the preparation functions above and the shape
// relocation, each under a type tag of its own ("MDF", "MDD", "MDM", "ENR",
// "ENF", "ENT", "CAM", "RPK", "SHP"); the table held nothing before.
void RunOnceTableFill();
