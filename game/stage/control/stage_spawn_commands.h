// The script commands that spawn the parameter-block effects: each fills a
// block from the thread's argument words (word 0 pushed last), the image's
// templates or the last stage hit, scatters it with the C runtime's rand in a
// fixed order and hands it to the kind's spawner once per effect. A count of 0
// or less spawns nothing and draws nothing; a full effect list ends the series.
#pragma once

#include <cstdint>

uint32_t EffectCmdBurstTemplatesA(uint32_t work, uint32_t thread);
uint32_t EffectCmdBurstTemplatesB(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnA(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnAAltMesh(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnAFromPoint(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnB(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnBSpread(uint32_t work, uint32_t thread);
uint32_t EffectCmdSprayCAtHit(uint32_t work, uint32_t thread);
uint32_t EffectCmdSpawnD(uint32_t work, uint32_t thread);

// The number of effects a spawn command may still add before the effect list
// is full; logs one line naming the command when that is fewer than `wanted`.
int32_t EffectSpawnRoom(int32_t wanted, const char* command);
