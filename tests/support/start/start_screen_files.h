// The start screen's eleven files as an archive holds them: the intro sheets
// of the four variants, the menu and panel sheets as small stored sprite
// sheets, its packages (those of the four variants too; the captions' one with
// an image for each caption) and tables empty
// relocatable files, its two large files a few zero bytes. The start screen
// suite writes them with lengths of its own; the test game data with those
// below.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The frame counts of each sheet's images, the frame of the intro sheet's
// second frame key (its image 1 holds the music's delay there), and whether
// the intro and menu sets and the captions are the test game data's pictures
// (start_screen_pictures.h) instead of small stored sheets over white textures,
// and whether the files other screens read too are written (the panel set's
// sheet and package, the dialog's texture sets and data files: the test game
// data's shared_screen_files.h writes those).
struct StartScreenSheets {
  std::vector<int32_t> intro{8, 8, 20, 5};
  int32_t music_delay = 7;
  std::vector<int32_t> menu = std::vector<int32_t>(24, 6);
  std::vector<int32_t> panel = std::vector<int32_t>(3, 6);
  bool pictures = false;
  bool shared_files = true;
};

// The bytes of a stored sheet whose image i is lengths[i] frames long on both
// tracks and placed at (4i, 2i, 5); its second frame key is at
// `second_frame`, or at its end for 0, and a third ends the track (each track
// holds a key at its end, within the keys its image counts). The part track
// holds `part_keys` keys (at least 2), one a frame from frame 0 and the last
// at its end.
std::vector<uint8_t> StoredSheetBytes(const std::vector<int32_t>& lengths, int32_t second_frame,
                                      uint32_t part_keys = 2);

// A RIFF WAVE file of `frames` silent 16-bit mono frames at 48 kHz.
std::vector<uint8_t> SilentWaveFile(uint32_t frames);

// Puts the screen's streams (the intro and title music, the menu's voice),
// each its own tune (tests/support/files/stream_tunes.h), at their entries of the
// stream archive.
void PutStartScreenStreams(std::vector<std::vector<uint8_t>>& entries);

// Puts the files at their entries (the vector grows as needed).
void PutStartScreenFiles(std::vector<std::vector<uint8_t>>& entries, const StartScreenSheets& sheets = {});

}  // namespace qvr1::testing
