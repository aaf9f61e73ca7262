/*
 * Fills the archive table on first use and opens the three archives the loader reads from.
 * FlowOpenArchives drives it: Table writes the paths into guest memory, FlowLanguageRecord picks
 * the record for the console's language, and the loader is given guest addresses inside that
 * table. The chosen record's flag ends up in the game state, where the flow screen's queue check
 * tests it.
 */
#include "game/scene/flow_screen/archives.h"

#include <array>
#include <string_view>

#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/loader_archives.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/system_info.h"

REX_GLOBAL(LanguageTable, gLanguageTable);

namespace {

struct LanguageArchive {
  uint32_t language;
  std::string_view path;
  int32_t flag;
};
// The languages with an archive of their own (1 English, 3 German, 4 French, 5 Spanish, 6 Italian).
constexpr std::array kLanguageArchives = {
    LanguageArchive{1, "dvd:\\us\\data_us.afs", 1}, LanguageArchive{3, "dvd:\\us\\data_ge.afs", 0},
    LanguageArchive{4, "dvd:\\us\\data_fr.afs", 0}, LanguageArchive{5, "dvd:\\us\\data_sp.afs", 0},
    LanguageArchive{6, "dvd:\\us\\data_it.afs", 0},
};
// The archives of slots 1 (voices and music) and 2 (the data every language shares).
constexpr std::array<std::string_view, 2> kFixedArchives = {"dvd:\\us\\adx_en.afs", "dvd:\\us\\data_cmn.afs"};
// The loader's auto-close argument: the open request is closed once the archive is open.
constexpr int32_t kKeepRequest = 0;
constexpr int32_t kCloseWhenOpen = 1;

LanguageTable& Table() {
  LanguageTable& table = *gLanguageTable;
  // The fallback record's path doubles as the mark that the table is filled, so the fallback
  // language must keep an entry in kLanguageArchives; without one the table would be written again
  // on every call.
  if (table.records[kFallbackLanguage].path != 0) return table;
  for (const LanguageArchive& archive : kLanguageArchives) {
    char* path = table.paths[archive.language];
    rex::WriteGuestString(rex::GuestAddressOf(path), archive.path, kArchivePathBytes);
    table.records[archive.language] = LanguageRecord{rex::GuestAddressOf(path), archive.flag};
  }
  for (size_t i = 0; i < kFixedArchives.size(); ++i) {
    rex::WriteGuestString(rex::GuestAddressOf(table.fixed_paths[i]), kFixedArchives[i], kArchivePathBytes);
  }
  return table;
}

}  // namespace

uint32_t FlowLanguageRecord() {
  LanguageTable& table = Table();
  uint32_t language = sdk::sys::SysGetLanguage();
  // The range test comes first, so a language of 13 or more never indexes the records. Language 2
  // is not filled above; with its path 0, record 1 is returned.
  if (language >= kLanguageCount || table.records[language].path == 0) language = kFallbackLanguage;
  return rex::GuestAddressOf(&table.records[language]);
}

void FlowOpenArchives(int32_t mode) {
  GameState& state = *gGameState;
  state.settings.archive_mode = mode;
  // Modes 1 and 2 give flag 1; any other mode, such as 0 or 3, gives 0.
  state.settings.archive_flag = mode == 1 || mode == 2 ? 1 : 0;
  LanguageTable& table = Table();
  LoaderOpenArchive(1, rex::GuestAddressOf(table.fixed_paths[0]), kKeepRequest);
  const LanguageRecord& record = *rex::GuestPtr<LanguageRecord>(FlowLanguageRecord());
  LoaderOpenArchiveSlot0(record.path.address(), kCloseWhenOpen);
  state.language_flag = record.language_flag;
  LoaderOpenArchive(2, rex::GuestAddressOf(table.fixed_paths[1]), kCloseWhenOpen);
}

REX_FUNC(FlowLanguageRecord);
REX_FUNC(FlowOpenArchives);
