/*
 * Walks from a folder up towards the root and tests each level for a folder named "assets". The
 * two searches share the walk but not the answer: with /a/assets present and a start at /a/b, the
 * first gives /a and the second /a/assets. Only the second logs and has a fallback.
 */
#include "src/main/game_directory.h"

#include "rex/logging/log.h"

namespace qvr1 {

std::optional<std::filesystem::path> FindFolderHoldingAssets(const std::filesystem::path& start) {
  std::filesystem::path folder = start;
  for (int depth = 0; depth < kAssetsSearchDepth; ++depth) {
    std::error_code error;
    if (std::filesystem::is_directory(folder / "assets", error)) return folder;
    // The root is its own parent and a relative path such as "bin" has none, so the walk can end
    // early.
    if (!folder.has_parent_path() || folder.parent_path() == folder) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

std::filesystem::path FindGameDataRoot(const std::filesystem::path& executable_folder,
                                       const std::optional<std::string>& game_directory) {
  // Wins over the search and is returned without a check that it exists.
  if (game_directory) {
    const std::filesystem::path root(*game_directory);
    rex::log::Core().info("OnConfigurePaths - game_dir from arg: {}", root.string());
    return root;
  }
  std::filesystem::path folder = executable_folder;
  for (int depth = 0; depth < kAssetsSearchDepth; ++depth) {
    const std::filesystem::path candidate = folder / "assets";
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) {
      rex::log::Core().info("OnConfigurePaths - game_dir default (assets found at {}): {}", folder.string(),
                            candidate.string());
      return candidate;
    }
    // A missing folder is the ordinary case; other errors are logged and the walk goes on.
    if (error && error != std::errc::no_such_file_or_directory) {
      rex::log::Core().warn("OnConfigurePaths - cannot check {}: {}", candidate.string(), error.message());
    }
    if (!folder.has_parent_path() || folder.parent_path() == folder) break;
    folder = folder.parent_path();
  }
  rex::log::Core().info("OnConfigurePaths - assets not found, using exe dir: {}", executable_folder.string());
  return executable_folder;
}

}  // namespace qvr1
