/*
 * Maps game paths to paths under the data root: string functions do the work, and guest wrappers
 * read and write fixed-size path fields around them. NormalizeGamePath swaps the prefix and region
 * folder for both routes; LoaderBuildPathText then adds '/' separators and the extension mapping,
 * while PathNormalize leaves separators alone. The root is read from gLoader at each call, so a
 * result reflects its value at that moment.
 */
#include "game/services/loader/loader_paths.h"

#include <algorithm>

#include "game/core/data/path_map.h"
#include "game/render/resources/loader_records.h"
#include "game/services/loader/loader_log.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Region folders: the first marker found is replaced by its region's folder (5 characters each).
constexpr std::string_view kMarkerA = "_xx_/";
constexpr std::string_view kReplacementA = "_us_/";
constexpr std::string_view kMarkerB = "_xx_\\";
constexpr std::string_view kReplacementB = "_us_\\";

std::string SlashForm(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

}  // namespace

// Marker A is searched through the whole string before B, whatever their positions: "_xx_\a_xx_/b"
// becomes "_xx_\a_us_/b".
void ReplaceRegionMarker(std::string& path) {
  if (const size_t at = path.find(kMarkerA); at != std::string::npos) {
    path.replace(at, kMarkerA.size(), kReplacementA);
  } else if (const size_t at_b = path.find(kMarkerB); at_b != std::string::npos) {
    path.replace(at_b, kMarkerB.size(), kReplacementB);
  }
}

// No separator is added between root and remainder, so the root must end with its own: "dvd:\a.b"
// with root "data\" gives "data\a.b". Both prefix spellings have the same length, so one substr
// serves both.
std::optional<std::string> NormalizeGamePath(std::string_view source, std::string_view prefix, std::string_view root) {
  if (!source.starts_with(prefix) && !source.starts_with(SlashForm(prefix))) return std::nullopt;
  std::string result = std::string(root) + std::string(source.substr(prefix.size()));
  ReplaceRegionMarker(result);
  return result;
}

void PathNormalize(uint32_t destination, uint32_t source, uint32_t prefix) {
  std::optional<std::string> result =
      NormalizeGamePath(rex::ReadGuestString(source), rex::ReadGuestString(prefix), LoaderDataRoot());
  if (!result) {
    result = rex::ReadGuestString(destination, kLoaderPathChars);
    ReplaceRegionMarker(*result);
  }
  // Only the prefix branch can be too long; the fallback read is capped and the marker swap keeps
  // the length.
  if (result->size() > static_cast<size_t>(kLoaderPathChars)) {
    qvr1::loader::Log().error("PathNormalize: the path \"{}\" is longer than {} characters", *result, kLoaderPathChars);
    result->clear();
  }
  rex::WriteGuestString(destination, *result, kLoaderPathField);
}

void PathToBackslashes(uint32_t destination, uint32_t source) {
  // The text is copied out before the write, so source and destination may be the same field.
  // Characters past the cap are dropped without a report.
  std::string text = rex::ReadGuestString(source, kLoaderPathChars);
  std::replace(text.begin(), text.end(), '/', '\\');
  rex::WriteGuestString(destination, text, kLoaderPathField);
}

std::optional<std::string> LoaderBuildPathText(std::string_view source) {
  // A source without the prefix skips the region rewrite too; only its separators and extension
  // can change.
  std::string path =
      SlashForm(NormalizeGamePath(source, kGamePathPrefix, LoaderDataRoot()).value_or(std::string(source)));
  if (path.size() > static_cast<size_t>(kLoaderPathChars)) return std::nullopt;
  // The extension mapper works on a guest address, so the text passes through a guest stack
  // buffer; the length check above guarantees it fits.
  rex::GuestLocal<char[kLoaderPathField]> buffer;
  rex::WriteGuestString(buffer.address(), path, kLoaderPathField);
  PathMapExtension(buffer.address(), kLoaderPathField);
  return rex::ReadGuestString(buffer.address(), kLoaderPathChars);
}

uint32_t LoaderBuildPath(uint32_t destination, uint32_t source) {
  const std::optional<std::string> path = LoaderBuildPathText(rex::ReadGuestString(source));
  if (!path)
    qvr1::loader::Log().error("LoaderBuildPath: \"{}\" does not fit a load request", rex::ReadGuestString(source));
  rex::WriteGuestString(destination, path.value_or(""), kLoaderPathField);
  return destination;
}

std::string LoaderDataRoot() {
  return gLoader->data_root == 0 ? std::string() : rex::ReadGuestString(gLoader->data_root);
}

REX_FUNC(PathNormalize);
REX_FUNC(PathToBackslashes);
REX_FUNC(LoaderBuildPath);
