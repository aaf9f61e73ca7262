// The timeline effects that the sequence entries start, in their least form:
// each timeline spawner takes its node for the fighter's player with its kind
// mask, lifetime and work words, so the entries' ending phases find it; the
// node does nothing more until its own timeline comes.
#pragma once

#include <cstdint>

// Kind masks of the timeline nodes the sequence entries start and end.
inline constexpr uint16_t kFxKindOwnTimeline = 0x0004;
inline constexpr uint16_t kFxKindTimelineL = 0x0008;
inline constexpr uint16_t kFxKindTimelineN = 0x0010;
inline constexpr uint16_t kFxKindTimelineM = 0x0020;

void FxSpawnTimelineA(uint32_t fighter);
void FxSpawnTimelineB(uint32_t fighter);
void FxSpawnTimelineC(uint32_t fighter);
void FxSpawnTimelineD(uint32_t fighter);
void FxSpawnTimelineE(uint32_t fighter);
void FxSpawnTimelineF(uint32_t fighter);
void FxSpawnTimelineG(uint32_t fighter);
void FxSpawnTimelineH(uint32_t fighter);
void FxSpawnTimelineI(uint32_t fighter);
void FxSpawnTimelineK(uint32_t fighter);
void FxSpawnTimelineP(uint32_t fighter);
void FxSpawnTimelineQ(uint32_t fighter);
void FxSpawnTimelineR(uint32_t fighter);
void FxSpawnTimelineS(uint32_t fighter);
void FxSpawnTimelineT(uint32_t fighter);
void FxSpawnTimelineU(uint32_t fighter);
void FxSpawnTimelineV(uint32_t fighter);
// The timeline's work area, or 0.
uint32_t FxSpawnTimelineJ(uint32_t fighter);
// A timeline at reference point `point` in `colour` (a Vec4 address).
void FxSpawnTimelineL(uint32_t fighter, int32_t point, uint32_t colour);
void FxSpawnTimelineM(uint32_t fighter, int32_t point, uint32_t colour);
void FxSpawnTimelineN(uint32_t fighter, uint32_t colour, float value);
// The node task of a timeline whose own steps are not there yet: it holds until its lifetime ends it.
void FxTimelineHold(uint32_t node);
