#include "tests/support/start/start_screen_files.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/frontend/start_screen/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/start/start_screen_pictures.h"

namespace qvr1::testing {
namespace {

// What each request of the screen loads, in request order; the first two step by variant.
enum class FileKind { kIntroSheet, kMenuSheet, kPanelSheet, kPackage, kCaptions, kTable, kLarge };
// Indexed by request, like kSharedFile, so a change in the order of start_screen::kFiles has to be
// made in both tables.
constexpr FileKind kKinds[] = {FileKind::kIntroSheet, FileKind::kPackage, FileKind::kMenuSheet, FileKind::kPackage,
                               FileKind::kPanelSheet, FileKind::kPackage, FileKind::kCaptions,  FileKind::kTable,
                               FileKind::kLarge,      FileKind::kLarge,   FileKind::kTable};
// The caption package's images: one for each menu item, then the start caption.
constexpr TextureImageSize kCaptionImages[start_screen::kStartCaption + 1] = {{64, 16}, {64, 16}, {64, 16}, {96, 16}};
// The requests of files other screens read too: the panel set's sheet and package, the dialog's sets and data files.
constexpr bool kSharedFile[] = {false, false, false, false, true, true, false, true, true, true, true};
// These checks catch a request added without its entry here, but not entries in the wrong order.
static_assert(std::size(kKinds) == std::size(start_screen::kFiles));
static_assert(std::size(kSharedFile) == std::size(start_screen::kFiles));
constexpr int32_t kIntroVariants = 4;
constexpr uint32_t kFileBytes = 64;

// Gives a record in place without a bounds check: the offset must leave room for the whole record,
// and the reference dies when the vector is resized.
template <typename Record>
Record& RecordAt(std::vector<uint8_t>& bytes, uint32_t offset) {
  return *reinterpret_cast<Record*>(bytes.data() + offset);
}

}  // namespace

// Lasts frames / kStreamTuneRate seconds.
std::vector<uint8_t> SilentWaveFile(uint32_t frames) {
  return MonoWaveFile(std::vector<int16_t>(frames, 0), kStreamTuneRate);
}

// Both music streams are written as loops, the menu voice as a plain wave of 1.6 seconds. The
// stream id serves as entry number and also selects the tune.
void PutStartScreenStreams(std::vector<std::vector<uint8_t>>& entries) {
  constexpr double kVoiceSeconds = 1.6;
  for (const uint32_t stream : {start_screen::kIntroMusic, start_screen::kTitleMusic}) {
    PutArchiveEntry(entries, static_cast<int32_t>(stream), StreamTuneLoopFile(static_cast<int32_t>(stream)));
  }
  PutArchiveEntry(entries, static_cast<int32_t>(start_screen::kMenuVoice),
                  StreamTuneWaveFile(static_cast<int32_t>(start_screen::kMenuVoice), kVoiceSeconds));
}

// Lays the sheet out in four blocks: header, image table at 64, three frame keys for each image,
// then part_keys part keys for each image. The size is worked out first, so the vector never grows
// while records are being filled in. An empty `lengths` gives the header block alone.
std::vector<uint8_t> StoredSheetBytes(const std::vector<int32_t>& lengths, int32_t second_frame, uint32_t part_keys) {
  constexpr uint32_t kTable = 64;
  const auto n_images = static_cast<uint32_t>(lengths.size());
  constexpr uint32_t kFrameKeys = 3;
  const uint32_t frames = kTable + n_images * sizeof(ShapeEntry);
  const uint32_t parts = frames + n_images * kFrameKeys * sizeof(ShapeFrameKey);
  const uint32_t size = parts + n_images * part_keys * sizeof(ShapePartKey);
  std::vector<uint8_t> bytes(size, 0);
  SpriteSheet& header = RecordAt<SpriteSheet>(bytes, 0);
  header.marker = kSpriteSheetStored;
  header.image_count = static_cast<int32_t>(n_images);
  header.image_table = kTable;
  for (uint32_t i = 0; i < n_images; ++i) {
    ShapeEntry& entry = RecordAt<ShapeEntry>(bytes, kTable + i * sizeof(ShapeEntry));
    entry.frame_period = lengths[i];
    entry.part_period = lengths[i];
    entry.frame_key_count = kFrameKeys;
    entry.frame_keys = frames + i * kFrameKeys * sizeof(ShapeFrameKey);
    entry.part_key_count = static_cast<int32_t>(part_keys);
    entry.part_keys = parts + i * part_keys * sizeof(ShapePartKey);
    // Each image stands at a place of its own, image 2 at (8, 4, 5), and all its frame keys repeat
    // that place, so it does not move.
    const Vec4 at{4.0f * static_cast<float>(i), 2.0f * static_cast<float>(i), 5.0f, 1.0f};
    RecordAt<ShapeFrameKey>(bytes, entry.frame_keys) = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, at};
    // For a length of 60, a second_frame of 20 puts the keys at 0, 20 and 60, and 0 puts them at
    // 0, 60 and 60. A second_frame of 90 gives 0, 90 and 90: the maximum below keeps the last key
    // from falling before the second.
    const int32_t second = second_frame != 0 ? second_frame : lengths[i];
    RecordAt<ShapeFrameKey>(bytes, entry.frame_keys + sizeof(ShapeFrameKey)) =
        ShapeFrameKey{second, 1.0f, 1.0f, 0.0f, at};
    RecordAt<ShapeFrameKey>(bytes, entry.frame_keys + 2 * sizeof(ShapeFrameKey)) =
        ShapeFrameKey{std::max(second, lengths[i]), 1.0f, 1.0f, 0.0f, at};
    for (uint32_t k = 0; k < part_keys; ++k) {
      // Keys fall on frames 0, 1, 2 and so on, and the last moves to the image's length: three
      // keys over 60 frames stand at 0, 1 and 60. With more keys than frames the last keeps its
      // own index, so the order still rises.
      const int32_t frame =
          k + 1 == part_keys ? std::max(lengths[i], static_cast<int32_t>(k)) : static_cast<int32_t>(k);
      RecordAt<ShapePartKey>(bytes, entry.part_keys + k * sizeof(ShapePartKey)) =
          ShapePartKey{frame, 0, 7, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
    }
  }
  return bytes;
}

void PutStartScreenFiles(std::vector<std::vector<uint8_t>>& entries, const StartScreenSheets& sheets) {
  namespace ss = start_screen;
  const auto put = [&entries](int32_t id, std::vector<uint8_t> bytes) {
    PutArchiveEntry(entries, id, std::move(bytes));
  };
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(ss::kFiles)); ++i) {
    // Skipped entries are left untouched, for whoever else fills them.
    if (kSharedFile[i] && !sheets.shared_files) continue;
    const int32_t variants = i < ss::kVariantRequests ? kIntroVariants : 1;
    for (int32_t v = 0; v < variants; ++v) {
      // Variants lie kVariantFileStep entries apart; every variant of a request gets the same
      // content, since nothing below depends on v.
      const int32_t id = ss::kFiles[i] + v * (i < ss::kVariantRequests ? ss::kVariantFileStep : 0);
      // Requests 4 and 5 both give set 2. The value is used for the sheets and packages only,
      // which fill the first six requests.
      const int32_t set = i / 2;  // each sheet's package follows it
      switch (kKinds[i]) {
        case FileKind::kIntroSheet:
          // In the plain sheet music_delay becomes the second frame key; the menu and panel sheets
          // pass 0, which puts that key at the image's length.
          put(id, sheets.pictures ? StartScreenPictureSheet(set, sheets)
                                  : StoredSheetBytes(sheets.intro, sheets.music_delay));
          break;
        case FileKind::kMenuSheet:
          put(id, sheets.pictures ? StartScreenPictureSheet(set, sheets) : StoredSheetBytes(sheets.menu, 0));
          break;
        case FileKind::kPanelSheet:
          // The panel has no drawn version, so its package below also stays the one-texture file
          // when pictures are asked for.
          put(id, StoredSheetBytes(sheets.panel, 0));
          break;
        case FileKind::kPackage:
          put(id, sheets.pictures && set != ss::kPanelSet ? StartScreenPicturePackage(set) : OneTexturePackageFile());
          break;
        case FileKind::kCaptions:
          put(id, sheets.pictures ? StartScreenCaptionPackage() : TexturePackageFile(kCaptionImages));
          break;
        case FileKind::kTable:
          put(id, FileBytes(kFileBytes, "ENT").bytes());  // an entry table without entries
          break;
        case FileKind::kLarge:
          put(id, std::vector<uint8_t>(kFileBytes, 0));
          break;
      }
    }
  }
}

}  // namespace qvr1::testing
