// The battle camera's debug aids: from debug level 2 on a free camera that
// player 0's pad flies through the scene (the left stick turns it, the right
// stick's y moves it along its line of sight, the pads' pressures slide it
// sideways and up), and at levels 1 and 2 a block of text giving the shown
// camera's eye and target in the world and relative to each fighter, with its
// view angle.
#pragma once

void BattleFxFreeCamera();
void BattleFxCameraDebugText();
