/*
 * Splits manifest text into trimmed keys and values and reads the file up to a size limit. The
 * views handed back point into the caller's text, which has to outlive them. ReadManifestText
 * opens through OpenManifest and lets WithoutCutSequence tidy the end of a cut text.
 */
#include "src/mods/manifest_lines.h"

namespace qvr1::manifest {
namespace {

std::string_view TrimLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The length of the text without a UTF-8 sequence that its end cuts short.
size_t WithoutCutSequence(std::string_view text) {
  // Steps back over at most three continuation bytes to the lead byte. An end of E2 82 announces
  // three bytes and has two, so both go; a whole E2 82 AC stays.
  size_t start = text.size();
  while (start > 0 && text.size() - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start == 0) return text.size();
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.size() - (start - 1) < length ? start - 1 : text.size();
}

}  // namespace

std::string_view TrimLineEnd(std::string_view line) {
  const size_t last = line.find_last_not_of("\t\n\r ");
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

std::optional<KeyValue> SplitKeyValue(std::string_view line) {
  // Only the first '=' splits: "a=b=c" gives "a" and "b=c". Blanks just before it stay in the key.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyValue{TrimLeadingBlanks(line.substr(0, equals)), TrimLeadingBlanks(line.substr(equals + 1))};
}

std::ifstream OpenManifest(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) return std::ifstream(file);
  std::ifstream none;
  none.setstate(std::ios::failbit);
  return none;
}

std::optional<ManifestText> ReadManifestText(const std::filesystem::path& file) {
  std::ifstream in = OpenManifest(file);
  if (!in) return std::nullopt;
  ManifestText manifest;
  // One byte past the limit is asked for: 65537 bytes received prove a larger file, while exactly
  // 65536 is not cut.
  manifest.text.resize(kManifestReadLimit + 1);
  in.read(manifest.text.data(), static_cast<std::streamsize>(manifest.text.size()));
  // Reaching the end early sets eofbit and failbit, which is normal here; badbit alone means a
  // read error.
  if (in.bad()) return std::nullopt;
  manifest.text.resize(static_cast<size_t>(in.gcount()));
  manifest.cut = manifest.text.size() > kManifestReadLimit;
  if (manifest.cut) {
    manifest.text.resize(kManifestReadLimit);
    manifest.text.resize(WithoutCutSequence(manifest.text));
  }
  return manifest;
}

}  // namespace qvr1::manifest
