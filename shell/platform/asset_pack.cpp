/*
 * Builds the packed asset blob. pack_assets sorts the files by name and rejects unsafe or
 * duplicate names. It then brotli-compresses each file and writes one index entry per file with
 * its data offset, packed size, original size and FNV-1a hash. Finally it joins header, index and
 * data. read_asset_directory gathers every regular file below a root under a "/"-separated
 * relative name, ready to hand to pack_assets. The put_ helpers write the little-endian integers
 * the reader expects.
 */
#include "asset_pack.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "asset_format.hpp"

namespace hourloom::shell::platform {
namespace {

void put_u16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put_u64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::string compress(const std::string& input, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(input.size());
  if (size == 0) size = input.size() + 1024;  // the bound overflowed or the input is empty
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, input.size(),
                             reinterpret_cast<const std::uint8_t*>(input.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli could not compress the input");
  }
  // size now holds the bytes actually written, so trimming to it keeps only the stream itself.
  out.resize(size);
  return out;
}

}  // namespace

std::string pack_assets(std::vector<AssetFile> files, int quality) {
  // Sorting first puts duplicates next to each other, so comparing each name with its predecessor
  // finds every one, and equal inputs give the same entry order.
  std::sort(files.begin(), files.end(),
            [](const AssetFile& a, const AssetFile& b) { return a.name < b.name; });
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!asset_format::valid_name(files[i].name))
      throw std::invalid_argument("unsafe asset name: " + files[i].name);
    if (i > 0 && files[i].name == files[i - 1].name)
      throw std::invalid_argument("duplicate asset name: " + files[i].name);
  }

  std::string index;
  std::string data;
  for (const AssetFile& file : files) {
    std::string packed = compress(file.content, quality);
    // The cast cannot truncate, because valid_name rejected names longer than 0xffff bytes.
    put_u16(index, static_cast<std::uint16_t>(file.name.size()));
    index += file.name;
    // The offset is the data size before this stream is appended, so it counts from the start of
    // the data section; streams of 10 and 7 bytes get offsets 0 and 10.
    put_u64(index, data.size());
    put_u64(index, packed.size());
    put_u64(index, file.content.size());
    put_u64(index, asset_format::fnv1a(file.content));
    data += packed;
  }

  std::string blob(asset_format::kMagic);
  put_u32(blob, static_cast<std::uint32_t>(files.size()));
  put_u64(blob, index.size());
  blob += index;
  blob += data;
  return blob;
}

std::vector<AssetFile> read_asset_directory(const std::filesystem::path& root) {
  std::vector<AssetFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + entry.path().string());
    // generic_string always uses "/" separators, which is the form valid_name accepts and the
    // reader looks up.
    files.push_back({entry.path().lexically_relative(root).generic_string(),
                     std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return files;
}

}  // namespace hourloom::shell::platform
