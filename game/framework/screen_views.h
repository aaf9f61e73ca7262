// The screen-dependent fields of the nine static projection descriptions that
// other modules own, written once at start-up from the frame render settings.
#pragma once

// Writes +16/+20 (the frame extents) and +48/+52 (the cull scales) of each record.
void ScreenViewParamsWrite();
