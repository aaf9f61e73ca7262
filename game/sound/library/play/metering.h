// Category metering: how loud each of the 64 categories [groups] sounds this
// update, measured from the playing instances (and the source table), which
// the ducking rules react to.
#pragma once

#include <cstdint>

// Measures the 64 category levels of the manager and runs the ducking update
// with them, or clears the ducking when nothing sounds; 0.
uint32_t SoundCategoryMeter(int32_t elapsed);
// Adds a level heard in category `category` to it and to every category up
// its chain that a ducking rule watches, each up the chain with the volumes
// of the categories passed on the way; only categories 0..63 are measured.
void SoundMeterAdd(int32_t category, float level);
