#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hourloom::shell::platform {

struct AssetFile {
  std::string name;  // relative, "/"-separated
  std::string content;
};

// Packs the files into one blob of brotli streams with an index (see asset_format.hpp).
// Throws std::invalid_argument for a name that could not be looked up safely.
std::string pack_assets(std::vector<AssetFile> files, int quality = 11);

// Every regular file below `root`, named relative to it.
std::vector<AssetFile> read_asset_directory(const std::filesystem::path& root);

}  // namespace hourloom::shell::platform
