// The menu hub's main task and its protocol with the sub-screens: the hub
// loads the chosen sub-screen on confirm, starts it after the confirm
// animation and idles; the sub-screen suspends the hub once its own files are
// in and covers the screen with HubCoverDraw; leaving, it re-creates the hub
// with HubResume, whose return state releases every sub-screen and shows the
// menu again on the sub-screen's entry.
#pragma once

#include <cstdint>

// Ends every hub task; the hub's files and records stay.
void HubSuspend();
// Re-creates the hub on `entry` after a sub-screen.
void HubResume(int32_t entry);
// Sets HubPlayerIndex from the game state's user (0 or 1), has the dialog
// prepare that record (kind 6), and hands the hub the records' addresses with
// both marked loaded.
void HubRecordsOpen();
// Starts the hub's music (stream 1261 on channel 0 at the game state's music
// volume); the page viewer's first-visit showing starts it too.
void HubMusicPlay();
// Starts stream `stream` on `channel`: the channel resumed, at the settings'
// volume of index `volume_setting`.
void HubStreamStart(int32_t channel, int32_t stream, uint32_t volume_setting);
// The sub-screens' cover drawing: the current screen image fading as the cover progresses.
void HubCoverDraw(float progress);

// The main task's states.
void HubStateSetup(uint32_t task);
void HubStateOpening(uint32_t task);
void HubStateCursorIntro(uint32_t task);
void HubStateSelect(uint32_t task);
void HubStateMove(uint32_t task);
void HubStateLaunch(uint32_t task);
void HubStateReturn(uint32_t task);
// Leaving the hub with Y: sound 5, the dialog closed, scene 5 requested and the screen covered.
void HubLeave(uint32_t task);
