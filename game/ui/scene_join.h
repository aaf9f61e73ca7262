// The UI services' entries in the scene flow's module table.
#pragma once

// Writes the transition entries (start-up, reset, the covers and the loading
// indicator) into the scene flow's module table.
void UiJoinSceneFlow();
