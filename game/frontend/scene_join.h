// The screens' entries in the scene flow's module table.
#pragma once

// Writes the entries of the front-end, hub, options and scene screens.
void FrontendJoinSceneFlow();
