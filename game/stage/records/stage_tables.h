// The run-time tables of a stage, built from its relocated data file A: the
// variant table with each variant's model slots, the file-level model slots,
// the model instances and motion bindings of the slots, and the links of the
// object lists to their slots.
#pragma once

#include <cstdint>

// Builds the tables of a taken-over stage block whose file A is relocated;
// false when the memory pool cannot hold them (logged; what was built is freed).
bool StageTablesBuild(uint32_t block);
uint32_t StageVariantTableBuild(uint32_t file);
void StageModelSlotBuild(uint32_t model, uint32_t slot);
void StageVariantLinkAll(uint32_t block);
void StageVariantLink(uint32_t variant, uint32_t entry);
// Frees the block's model slots and tables and clears their words.
void StageTablesRelease(uint32_t block);
