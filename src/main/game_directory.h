// Where the game data is: the folder given on the command line, else the nearest
// folder named "assets" in the executable's folder or one of its five parents,
// else the executable's folder. Each decision is logged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qvr1 {

// How many folders the "assets" search looks in: the executable's and five parents.
inline constexpr int kAssetsSearchDepth = 6;

// The nearest of the start folder and its five parents that holds a folder named
// "assets" (links followed); none when no such folder exists.
std::optional<std::filesystem::path> FindFolderHoldingAssets(const std::filesystem::path& start);

std::filesystem::path FindGameDataRoot(const std::filesystem::path& executable_folder,
                                       const std::optional<std::string>& game_directory);

}  // namespace qvr1
