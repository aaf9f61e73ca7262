// Screen P's task and its seven states: it waits for the screen's files and
// takes them over, then (after 40 frames) counts the skill and shows the
// fogged model and the first sprite, uncovers, posts the next scene and shows
// the second sprite, replaces the model by the skill's card, and waits for A
// (X flips the card). Outside game mode 1 a kind-4 dialog comes before it
// leaves. Leaving hides the card, shows the first sprite's closing image and
// covers the screen; the task then idles until ScreenPRelease.
#pragma once

#include <cstdint>

inline constexpr uint16_t kScreenPButtonA = 0x4000;
inline constexpr uint16_t kScreenPButtonX = 0x8000;

void ScreenPStateLoad(uint32_t task);
void ScreenPStateSetup(uint32_t task);
void ScreenPStateUncover(uint32_t task);
void ScreenPStateCard(uint32_t task);
void ScreenPStateCardWait(uint32_t task);
void ScreenPStateInput(uint32_t task);
void ScreenPStateDialog(uint32_t task);
