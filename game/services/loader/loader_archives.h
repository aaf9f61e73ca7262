// Loader archives: slots of open archives whose entries are loaded by file id
// ((slot << 16) | entry), opened through the loader's queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/render/resources/loader_records.h"

uint32_t LoaderOpenArchive(int32_t slot, uint32_t path, int32_t auto_close);
uint32_t LoaderOpenArchiveSlot0(uint32_t path, int32_t auto_close);
// -2 when the slot's open name differs from the built path (the slot's own path
// for 0) or the slot does not exist, -1 while opening, else 0.
int32_t LoaderArchiveState(int32_t slot, uint32_t path);
uint32_t LoaderArchivePath(uint32_t output, uint32_t path);
// The data root followed by the lower-cased path without its first 4
// characters; nullopt for a path of fewer than 4 characters or a result that
// does not fit the path field.
std::optional<std::string> LoaderArchivePathText(std::string_view path);
ArchiveEntry* LoaderArchiveSlot(int32_t slot);

// The loader's steps for an archive-open request at the head: true when the
// archive was already open and the request is finished.
bool LoaderArchiveStartOpen(uint32_t request);
// Completion of an archive-open request whose open reported `status` 3.
void LoaderArchiveFinishOpen(uint32_t request);
// An archive-open request whose open failed: the slot forgets the archive (its
// state becomes -2); the line to log, with the reason the archive reader gave.
std::string LoaderArchiveFailOpen(uint32_t request);
// The game runs on every archive it opens: one whose open failed is reported as
// game data the game cannot run without (rex/ui/game_data_failure.h), naming its
// host file and the reason the archive reader gave. In the program the player
// is shown it and the program ends; the call then does not return.
void LoaderArchiveReportUnusable(uint32_t request);

// A slot's directory holds its entry limit and this many more entries' room.
inline constexpr int32_t kArchiveDirectoryFixedEntries = 142;
