// The UI services' entries in the scene flow's module table.
#pragma once

// Writes the transition and dialog entries (start-up, reset, the covers and the
// loading indicator; the covers, uncovers and the dialog's open and close through
// the screen service) into the scene flow's module table, and the light set-up
// into the view pass's links.
void UiJoinSceneFlow();
