// The HUD element drawers: each draws one group of slots of a HUD side (or
// of the shared slots) with its own draw settings, in the order the HUD
// drawing task calls them.
#pragma once

#include <cstdint>

void HudDrawGaugeFrameA(int32_t side);
void HudDrawGaugeFrameB(int32_t side);
void HudDrawPortrait(int32_t side);
void HudDrawPortraitFlash(int32_t side);
void HudDrawNamePlate(int32_t side);
void HudDrawLifeGauge(int32_t side);
void HudDrawLifeTrail(int32_t side);
void HudDrawMeter(int32_t side);
void HudDrawMeterFull(int32_t side);
void HudDrawSkillIcons(int32_t side);
void HudDrawPlayerLabel(int32_t side);
void HudDrawPlayerCounter(int32_t side);
void HudDrawCentreCounter(int32_t side);
void HudDrawCentrePanel();
void HudDrawTimer();
void HudDrawGroupBDisplay();
void HudDrawGroupCDisplay();
void HudDrawGroupBCount();
void HudDrawGroupCCount();

// What the drawers share: the HUD sheet selected, one slot drawn, the
// override set around a draw, the status shown on a side.
struct PlayerStatus;
void HudSelectSheet();
void HudDrawSlot(int32_t side, int32_t slot);
bool HudSlotVisible(int32_t side, int32_t slot);
uint32_t HudSlotAddress(int32_t side, int32_t slot);
PlayerStatus* HudStatusOnSide(int32_t side);
// The x by which the HUD's draw tasks shift the layout to centre it in the
// frame: (frame width - Lw) x Kc, below 0 where the frame is narrower.
float HudLayoutOffsetX();
