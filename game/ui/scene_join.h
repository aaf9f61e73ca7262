// The UI services' entries in the scene flow's module table.
#pragma once

// Writes the transition entries (start-up, reset, the covers and the loading
// indicator) into the scene flow's module table, and the light set-up into
// the view pass's links.
void UiJoinSceneFlow();
