#include "tests/support/front_menu/bracket_screen_files.h"

#include <span>

#include "game/frontend/tournament/constants.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/front_menu/bracket_screen_pictures.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {

void PutBracketScreenFiles(std::vector<std::vector<uint8_t>>& entries) {
  namespace tn = tournament;
  constexpr int32_t kImageFrames = 6;
  PutArchiveEntry(entries, tn::kScreenDataFile, BracketScreenPackage());
  PutArchiveEntry(entries, tn::kScreenSheetFile, BracketScreenSheet(kImageFrames));
  PutArchiveEntry(entries, tn::kAnnounceDataFile, AnnouncePackage());
  PutArchiveEntry(entries, tn::kAnnounceSheetFile, AnnounceSheet(kImageFrames));
}

void PutBracketScreenStreams(std::vector<std::vector<uint8_t>>& entries) {
  namespace tn = tournament;
  // The announcer's lines are tunes as long as a spoken line: the screens show
  // what the line speaks of until it ends (the match announcement its "VS"
  // plate while the fighters are named, the bracket its result banner while
  // the last line is said).
  // The line said over the result banner of a lost tournament is the longest, so that the banner can be read.
  constexpr double kLineSeconds = 1.5, kOutLineSeconds = 3.0;
  const auto put = [&](std::span<const uint32_t> streams) {
    for (const uint32_t stream : streams) {
      const auto entry = static_cast<int32_t>(stream);
      const double seconds = stream == tn::kOutLine ? kOutLineSeconds : kLineSeconds;
      PutArchiveEntry(entries, entry, StreamTuneWaveFile(entry, seconds));
    }
  };
  put(tn::kOpeningLines);
  put(tn::kRoundFirstVoices);
  put(tn::kRoundVoices);
  put(std::vector<uint32_t>{tn::kWinLine, tn::kLossLines[0], tn::kLossLines[1], tn::kLossSecondLine, tn::kBothOutLine,
                            tn::kBothOutSecondLine, tn::kOutLastLine, tn::kOutLine, tn::kAnnounceClosingLine});
  for (const tn::NameVoices& names : tn::kNameVoices) put(std::vector<uint32_t>{names.side_a, names.side_b});
  // The screen's own music is the front menu's; the tournament's ends have tunes of their own.
  for (const uint32_t music : {tn::kClosingMusic, tn::kCeremonyMusic}) {
    const auto entry = static_cast<int32_t>(music);
    PutArchiveEntry(entries, entry, StreamTuneLoopFile(entry));
  }
}

}  // namespace qvr1::testing
