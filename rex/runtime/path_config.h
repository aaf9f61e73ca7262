// The five storage roots the application hands to the runtime.
#pragma once

#include <filesystem>

namespace rex {

struct PathConfig {
  std::filesystem::path game_data_root;  // "game:" serves this folder
  std::filesystem::path user_data_root;
  std::filesystem::path update_data_root;
  std::filesystem::path cache_root;
  std::filesystem::path metadata_root;
};

}  // namespace rex
