// The character catalog "characters.cat" that the pipeline script writes: one
// character a line, fields separated by '|', '#' lines and empty lines skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr1::launcher {

struct CatalogEntry {
  std::string game;  // "K3" for the sibling game; anything else is K1
  std::string id;
  std::string name;
  std::string detail;
  bool playable = false;
  std::string aux_text;
  bool aux_flag = false;
  int32_t geom_slot = 0;
  int32_t tex_slot = 0;
  int32_t aux_int_1 = 0;
  int32_t aux_int_2 = 0;
  int32_t vertex_count = 0;
  int32_t aux_int_3 = 0;
};

// One line without its line feed; none for a comment, an empty line or fewer than 8 fields.
std::optional<CatalogEntry> ParseCatalogLine(std::string_view line);

struct Catalog {
  std::vector<CatalogEntry> k1_characters;
  std::vector<CatalogEntry> k3_characters;
};
// None when the file is no regular file (links followed) or cannot be opened.
std::optional<Catalog> ReadCatalog(const std::filesystem::path& file);

// The name, followed by " (" detail ")" when there is a detail.
std::string CatalogEntryLabel(const CatalogEntry& entry);

}  // namespace qvr1::launcher
