/*
 * Turns the text catalog into two lists of entries, one per game. ReadCatalog feeds the file line
 * by line to ParseCatalogLine, which splits the line at its bars and converts the text to numbers
 * and flags. A line that gives no entry is passed over without an error, so a partly malformed
 * file still yields a catalog.
 */
#include "src/launcher/mod_pipeline/catalog.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>

namespace qvr1::launcher {
namespace {

constexpr size_t kMinimumFields = 8;

// C's atoi: an optional sign and the leading digits; 0 when there are none.
// Values beyond 32 bits are clamped instead of overflowing.
int32_t LeadingInteger(const std::string& text) {
  // strtol itself stops at the limits of long, so a number too large even for long still ends at
  // the 32-bit limit: "99999999999" gives 2147483647.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Any non-zero number counts as set: "1", "2" and "-1" are true, while "0", "yes" and an empty
// field are false.
bool Flag(const std::string& text) { return !text.empty() && LeadingInteger(text) != 0; }

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // An empty field between two bars is kept, but one after the last bar is not: "a||b" gives three
  // fields and "a|b|" gives two.
  while (start < line.size()) {
    const size_t bar = line.find('|', start);
    if (bar == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      break;
    }
    fields.emplace_back(line.substr(start, bar - start));
    start = bar + 1;
  }
  return fields;
}

}  // namespace

std::optional<CatalogEntry> ParseCatalogLine(std::string_view line) {
  // getline removes only the line feed, so a file with CRLF line ends would otherwise carry the
  // '\r' into its last field.
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return std::nullopt;
  std::vector<std::string> fields = SplitFields(line);
  if (fields.size() < kMinimumFields) return std::nullopt;
  // Fields 8 to 12 are optional. The added empty strings keep the indexes below valid and read as
  // 0; fields past the thirteenth are dropped.
  fields.resize(13);
  CatalogEntry entry;
  entry.game = fields[0];
  entry.id = fields[1];
  entry.name = fields[2];
  entry.detail = fields[3];
  entry.playable = Flag(fields[4]);
  entry.aux_text = fields[5];
  entry.aux_flag = Flag(fields[6]);
  entry.geom_slot = LeadingInteger(fields[7]);
  entry.tex_slot = LeadingInteger(fields[8]);
  entry.aux_int_1 = LeadingInteger(fields[9]);
  entry.aux_int_2 = LeadingInteger(fields[10]);
  entry.vertex_count = LeadingInteger(fields[11]);
  entry.aux_int_3 = LeadingInteger(fields[12]);
  return entry;
}

std::optional<Catalog> ReadCatalog(const std::filesystem::path& file) {
  // A FIFO or a device is never opened, where the open or the reading would not end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Catalog catalog;
  for (std::string line; std::getline(in, line);) {
    std::optional<CatalogEntry> entry = ParseCatalogLine(line);
    if (!entry) continue;
    (entry->game == "K3" ? catalog.k3_characters : catalog.k1_characters).push_back(std::move(*entry));
  }
  // A readable file without a usable line gives a catalog with two empty lists, which differs from
  // none.
  return catalog;
}

std::string CatalogEntryLabel(const CatalogEntry& entry) {
  return entry.detail.empty() ? entry.name : entry.name + " (" + entry.detail + ")";
}

}  // namespace qvr1::launcher
