// The release of what the library holds, for its shutdown and for a start-up
// that fails part way: whatever exists of the manager and its tables, and of
// the engine block with its audio engine, goes; the library is then not
// started and bound to no thread.
#pragma once

void SoundLibReleaseAll();
