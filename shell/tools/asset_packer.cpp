// Packs a built UI folder into the blob the program links in:
//   hourloom-asset-packer <folder> <blob>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/asset_pack.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <blob>\n", argv[0]);
    return 2;
  }
  try {
    auto files = hourloom::shell::platform::read_asset_directory(argv[1]);
    if (files.empty()) throw std::runtime_error(std::string(argv[1]) + " holds no files");
    const std::size_t count = files.size();
    std::string blob = hourloom::shell::platform::pack_assets(std::move(files));
    // Written beside the target and renamed, so an interrupted build leaves no half blob.
    std::filesystem::path target(argv[2]);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
      if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, target);
    std::printf("packed %zu files into %s (%zu bytes)\n", count, argv[2], blob.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hourloom-asset-packer: %s\n", e.what());
    return 1;
  }
  return 0;
}
