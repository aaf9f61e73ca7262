// The timeline spawners: each takes a timeline node for its fighter's player
// with its class, installs its timeline function, leaves the node's life at
// the image's value and keeps the fighter in the node's work area, with the
// word, colour or value its form carries. A spawner returns the work area, or
// 0 when the node pool is empty. The sequence entries call them at their start
// phases and end them by player and class.
#pragma once

#include <cstdint>

// Classes of the timeline nodes.
inline constexpr uint16_t kFxKindOwnTimeline = 0x0004;
inline constexpr uint16_t kFxKindTimelineL = 0x0008;
inline constexpr uint16_t kFxKindTimelineN = 0x0010;
inline constexpr uint16_t kFxKindTimelineM = 0x0020;

uint32_t FxSpawnTimelineA(uint32_t fighter);
uint32_t FxSpawnTimelineB(uint32_t fighter);
uint32_t FxSpawnTimelineC(uint32_t fighter);
uint32_t FxSpawnTimelineD(uint32_t fighter);
uint32_t FxSpawnTimelineE(uint32_t fighter);
uint32_t FxSpawnTimelineF(uint32_t fighter);
uint32_t FxSpawnTimelineG(uint32_t fighter);
uint32_t FxSpawnTimelineH(uint32_t fighter);
uint32_t FxSpawnTimelineI(uint32_t fighter);
uint32_t FxSpawnTimelineJ(uint32_t fighter);
uint32_t FxSpawnTimelineK(uint32_t fighter);
uint32_t FxSpawnTimelineO(uint32_t fighter);
uint32_t FxSpawnTimelineP(uint32_t fighter);
uint32_t FxSpawnTimelineQ(uint32_t fighter);
uint32_t FxSpawnTimelineR(uint32_t fighter);
uint32_t FxSpawnTimelineS(uint32_t fighter);
uint32_t FxSpawnTimelineT(uint32_t fighter);
uint32_t FxSpawnTimelineU(uint32_t fighter);
// A timeline at reference point `point` in the colour at `colour` (a Vec4 address).
uint32_t FxSpawnTimelineL(uint32_t fighter, int32_t point, uint32_t colour);
uint32_t FxSpawnTimelineM(uint32_t fighter, int32_t point, uint32_t colour);
uint32_t FxSpawnTimelineN(uint32_t fighter, uint32_t colour, float value);
