// The work the game's frame starts on other threads and reads back on a later
// frame: the file-read handles' opens and transfers (the loader's files, its
// chunk reads and its archive opens), the decompression worker's job and the
// stream channels' starts. How many frames each takes follows the machine's
// load, and with it every frame count after it and the random numbers that
// step every frame.
// Waited for at the end of a held frame (after the loader's service), each is
// over before the next frame looks: a chunk read then takes one frame, a
// decompression one, a stream's start one, in every run.
#pragma once

#include <chrono>
#include <string>

namespace qvr1::testing {

// On the game's thread, between its frames: waits until no file-read handle
// is opening or transferring, the decompression worker has no job and no
// stream channel is starting or prebuffering. Returns what still ran when
// `limit` passed, or an empty string once all of it is over.
std::string WaitForBackgroundWork(std::chrono::milliseconds limit);

}  // namespace qvr1::testing
