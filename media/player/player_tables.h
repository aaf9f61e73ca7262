// The set-up and finish of the player layer's tables as the stream layer's
// set-up runs them: the output-binding table with the sound-output module
// (reference-counted, atomic), the decoder tables (the decode slots and the
// decoder library), the handle pool and its settings.
#pragma once

#include <cstdint>

// The first set-up starts the sound-output module and clears the bindings;
// the last finish releases every binding still in use (its voice stopped and
// destroyed) and finishes the module.
void MediaPlayerTableInit();
void MediaPlayerTableFinish();
// Clears the decode slots and the decoder library's pools.
void MediaDecoderSetup();
// Clears the pool of player handles.
void MediaPlayerPoolClear();
// Clears the layer's settings: the tick rate new players take and the server's busy word.
void MediaPlayerSettingsClear();
