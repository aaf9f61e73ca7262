// The sound page: the output mode (a stepped value applied to the sound
// driver at once), the music volume and the effect volume as gauges with a
// knob (each step applied to its stream channel, the effect volume with a
// preview sound) and an exit row; Back asks whether to reset them.
#pragma once

#include <cstdint>

void BigMenuSoundPageStart(uint32_t task);
void BigMenuSoundPageFadeIn(uint32_t task);
void BigMenuSoundPageUpdate(uint32_t task);
void BigMenuSoundPageFadeOut(uint32_t task);
// The reset question's answer: 1 resets the output mode and the volumes.
void BigMenuSoundPageReset(uint32_t answer);
// The row handlers, each told whether its row holds the cursor.
void BigMenuSoundRowMode(int32_t selected);
void BigMenuSoundRowMusic(int32_t selected);
void BigMenuSoundRowEffect(int32_t selected);
// The knob's offset from its anchor for the volume of row 1 (music), 2
// (effect) or 3 (stream); 0 for other rows.
float BigMenuGaugeOffset(int32_t row);
// Moves row 1's or 2's knob to its anchor plus the volume's offset.
void BigMenuGaugeKnobUpdate(int32_t row);
// The volume snapped to tenths as the page start does it.
float BigMenuVolumeSnap(float volume);
