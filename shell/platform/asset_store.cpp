/*
 * Reads a packed blob in place and serves its files by request path. The constructor checks the
 * header and parses the whole index into a name-to-entry map plus a view of the data section. It
 * reads through Reader, which throws AssetIndexError on any read past its bytes. resolve maps a
 * URI path to a stored name, and read bounds-checks an entry, brotli-decompresses it and verifies
 * its length and FNV-1a hash. serve combines the two into a status, content type and body, falling
 * back to an error page; extract_to writes every entry to disk through read.
 */
#include "asset_store.hpp"

#include <brotli/decode.h>

#include <array>
#include <fstream>
#include <utility>

#include "asset_format.hpp"

namespace hourloom::shell::platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // Assembles width bytes, at most 8, least significant first; bytes 01 02 give 0x0201.
  std::uint64_t uint(std::size_t width) {
    need(width);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += width;
    return value;
  }

  std::string_view take(std::size_t count) {
    need(count);
    std::string_view out = bytes_.substr(pos_, count);
    pos_ += count;
    return out;
  }

  std::size_t position() const { return pos_; }

 private:
  void need(std::size_t count) const {
    // Comparing against the remaining space instead of pos_ + count keeps a huge count from
    // overflowing the sum; pos_ never passes the end.
    if (count > bytes_.size() - pos_) throw AssetIndexError("the asset index is truncated");
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A damaged size field must not turn into a huge allocation.
constexpr std::uint64_t kMaxOriginalSize = 256ULL << 20;

constexpr std::string_view kErrorPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Hourloom</title></head>"
    "<body><h1>Hourloom could not load this page</h1>"
    "<p>A file of the program is damaged. Reinstalling Hourloom should repair it.</p>"
    "</body></html>";

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" needs two more characters that are both hex: "%2F" becomes "/", while "%2" at the end
    // or "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string_view content_type_for(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"txt", "text/plain; charset=utf-8"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"ico", "image/x-icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"wasm", "application/wasm"},
  }};
  // Only the last segment's extension counts, so a dot in a directory name, as in "a.b/c", gives
  // no type.
  std::size_t slash = name.rfind('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) {
    std::string extension(base.substr(dot + 1));
    // ASCII letters are lowercased so "LOGO.PNG" matches "png".
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const auto& [ext, type] : kTypes)
      if (ext == extension) return type;
  }
  return "application/octet-stream";
}

AssetStore::AssetStore(std::string_view blob) {
  Reader reader(blob);
  if (reader.take(asset_format::kMagic.size()) != asset_format::kMagic)
    throw AssetIndexError("the asset blob has no valid header");
  std::uint64_t count = reader.uint(4);
  std::uint64_t index_size = reader.uint(8);
  // Compared against the bytes left so a damaged 64-bit size cannot overflow a sum.
  if (index_size > blob.size() - reader.position())
    throw AssetIndexError("the asset index is truncated");
  // Every entry takes at least kFixedEntrySize (34) bytes, so a count above index_size / 34 cannot
  // fit; this also bounds the reserve below.
  if (count > index_size / asset_format::kFixedEntrySize)
    throw AssetIndexError("the asset index is damaged");

  Reader index(reader.take(index_size));
  data_ = blob.substr(reader.position());
  entries_.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string name(index.take(index.uint(2)));
    // Braced initialisation evaluates the reads left to right, matching the on-disk order offset,
    // packed size, original size, hash.
    Entry entry{index.uint(8), index.uint(8), index.uint(8), index.uint(8)};
    // A name that is unsafe, or that emplace finds already present, counts as damage.
    if (!asset_format::valid_name(name) || !entries_.emplace(std::move(name), entry).second)
      throw AssetIndexError("the asset index is damaged");
  }
  // Leftover bytes after the last entry mean the count and the index disagree.
  if (index.position() != index_size) throw AssetIndexError("the asset index is damaged");
}

std::optional<std::string> AssetStore::resolve(std::string_view request_path) const {
  std::string_view raw = request_path;
  // One trailing slash is dropped before decoding, so "/docs/" tries "docs", "docs.html", then
  // "docs/index.html".
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (!path.empty() && path.front() == '/') path.erase(0, 1);

  if (!path.empty()) {
    for (std::string candidate : {path, path + ".html", path + "/index.html"})
      if (entries_.contains(candidate)) return candidate;
  }
  // An unmatched path, and the empty path, fall back to the start page.
  if (entries_.contains("index.html")) return std::string("index.html");
  return std::nullopt;
}

std::optional<std::string> AssetStore::read(std::string_view name) const {
  auto found = entries_.find(std::string(name));
  if (found == entries_.end()) return std::nullopt;
  const Entry& entry = found->second;
  // Checked as offset first, then the room after it, so offset + packed_size cannot overflow; such
  // entries pass construction and fail only here.
  if (entry.offset > data_.size() || entry.packed_size > data_.size() - entry.offset ||
      entry.original_size > kMaxOriginalSize) {
    return std::nullopt;
  }

  // The buffer has the promised length; decoded comes back with the actual length, which must
  // match exactly.
  std::string out(entry.original_size, '\0');
  std::size_t decoded = out.size();
  BrotliDecoderResult result = BrotliDecoderDecompress(
      entry.packed_size, reinterpret_cast<const std::uint8_t*>(data_.data() + entry.offset),
      &decoded, reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.original_size ||
      asset_format::fnv1a(out) != entry.hash) {
    return std::nullopt;
  }
  return out;
}

AssetResponse AssetStore::serve(std::string_view request_path) const {
  std::optional<std::string> name = resolve(request_path);
  // 404 when no name answers the path, 500 below when the entry exists but cannot be decoded.
  if (!name) return {404, "text/html; charset=utf-8", std::string(kErrorPage)};
  std::optional<std::string> body = read(*name);
  if (!body) return {500, "text/html; charset=utf-8", std::string(kErrorPage)};
  return {200, std::string(content_type_for(*name)), std::move(*body)};
}

void AssetStore::extract_to(const std::filesystem::path& dir) const {
  for (const auto& [name, entry] : entries_) {
    std::optional<std::string> content = read(name);
    if (!content) throw std::runtime_error("the embedded file " + name + " is damaged");
    std::filesystem::path file = dir / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content->data(), static_cast<std::streamsize>(content->size()));
    // Flushing also reports a failed write, since a failed write leaves the stream in a failed
    // state.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace hourloom::shell::platform
