/*
 * Tests for the packed asset store: `pack_assets` builds a blob from named files, and `AssetStore`
 * opens it to resolve request paths, serve responses with status, content type and body, read
 * single files or extract them all to a folder. The cases cover several things. Request paths are
 * looked up by a fixed rule with a fallback to the start page. Broken percent escapes are kept as
 * they are. Content types come from the extension. Packed bytes come back unchanged. Damage to the
 * blob either stops the store from opening or makes only the hit entry answer an error page.
 */
#include "platform/asset_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/asset_pack.hpp"

namespace hourloom::shell::platform {
namespace {

// Packs with a fixed second argument of 5 instead of the default, so the blobs that the damage
// tests cut into come from one known setting.
std::string blob_of(std::vector<AssetFile> files) {
  return pack_assets(std::move(files), 5);
}

// Built once on first use and shared by reference across tests, so each test sees the same
// seven-file site.
const std::string& site_blob() {
  static const std::string blob = blob_of({
      {"index.html", "<html>start</html>"},
      {"signin.html", "<html>sign in</html>"},
      {"settings.html", "<html>settings</html>"},
      {"settings/areas.html", "<html>areas</html>"},
      {"docs/index.html", "<html>docs</html>"},
      {"assets/app-1.js", "console.log(1)"},
      {"my page.html", "<html>spaced</html>"},
  });
  return blob;
}

TEST(AssetStoreTest, ResolvesRequestPathsByTheLookupRule) {
  AssetStore store(site_blob());
  // Each pair maps a request path to the stored name it must resolve to. Several traversal
  // attempts, the encoded ones included, must land on index.html, and none of them may reach a
  // file outside the packed names.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/", "index.html"},
      {"", "index.html"},
      {"/signin", "signin.html"},
      {"/signin/", "signin.html"},
      {"/settings", "settings.html"},
      {"/settings/areas/", "settings/areas.html"},
      {"/settings/areas", "settings/areas.html"},
      {"/docs", "docs/index.html"},
      {"/assets/app-1.js", "assets/app-1.js"},
      {"/my%20page", "my page.html"},
      {"/sign%69n", "signin.html"},
      {"/unknown/route", "index.html"},
      {"/signin//", "index.html"},  // only one trailing "/" is removed
      {"/../signin", "index.html"},
      {"/%2e%2e/%2e%2e/etc/passwd", "index.html"},
      {"/assets/../../index", "index.html"},
      {"/signin%00", "index.html"},
      {"/%zz", "index.html"},
      {"/%", "index.html"},
  };
  // The streamed path names the failing case, because one test checks all pairs.
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(store.resolve(path), expected) << "path " << path;
  }
}

TEST(AssetStoreTest, PercentDecodingKeepsBrokenEscapes) {
  // Valid escapes decode even when they yield a slash, as "%2F" does here.
  EXPECT_EQ(percent_decode("a%20b%2Fc"), "a b/c");
  EXPECT_EQ(percent_decode("100%"), "100%");
  // A "%" followed by fewer than two characters is left in the output unchanged.
  EXPECT_EQ(percent_decode("%4"), "%4");
  // The invalid "%g1" is copied as is, and decoding goes on after it, so the following "%41" still
  // becomes "A".
  EXPECT_EQ(percent_decode("%g1%41"), "%g1A");
}

TEST(AssetStoreTest, ContentTypesFollowTheExtension) {
  // The match ignores case (".CSS") and reads only the last path segment: "dir.js/file" has no
  // extension of its own and falls to octet-stream.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/app-1.js", "text/javascript; charset=utf-8"},
      {"assets/app.CSS", "text/css; charset=utf-8"},
      {"fonts/inter.woff2", "font/woff2"},
      {"fonts/inter.ttf", "font/ttf"},
      {"icons/logo.svg", "image/svg+xml"},
      {"icons/logo.png", "image/png"},
      {"photo.jpeg", "image/jpeg"},
      {"favicon.ico", "image/x-icon"},
      {"manifest.json", "application/json"},
      {"site.webmanifest", "application/manifest+json"},
      {"signin.txt", "text/plain; charset=utf-8"},
      {"README", "application/octet-stream"},
      {"archive.tar.unknown", "application/octet-stream"},
      {"dir.js/file", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(content_type_for(name), type) << name;
}

TEST(AssetStoreTest, PackedFilesComeBackByteForByte) {
  std::string binary;
  // All 256 byte values, including zero and the high bytes, checking that the store treats
  // contents as raw bytes rather than text.
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  std::string large;
  for (int i = 0; i < 20000; ++i) large += "line " + std::to_string(i) + "\n";
  std::vector<AssetFile> files = {{"index.html", "<html></html>"},
                                  {"empty.txt", ""},
                                  {"bin/data.png", binary},
                                  {"big.js", large}};
  std::string blob = pack_assets(files);  // the quality the build uses
  // 20000 repetitive lines must shrink below a quarter of their size, which shows the blob is
  // compressed and not just stored.
  EXPECT_LT(blob.size(), large.size() / 4);

  AssetStore store(blob);
  EXPECT_EQ(store.size(), files.size());
  // The empty file must come back as an empty string, not be missing.
  for (const AssetFile& file : files) EXPECT_EQ(store.read(file.name), file.content) << file.name;

  AssetResponse answer = store.serve("/bin/data.png");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content_type, "image/png");
  EXPECT_EQ(answer.body, binary);
}

TEST(AssetStoreTest, ExtractsEveryFileBelowAFolder) {
  // Any leftover folder from an earlier run is removed first, so the count below sees only what
  // this extract wrote.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "hourloom-extract-test";
  std::filesystem::remove_all(dir);
  AssetStore(site_blob()).extract_to(dir);
  std::ifstream areas(dir / "settings/areas.html");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(areas), {}), "<html>areas</html>");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    files += entry.is_regular_file();
  // Seven regular files, one per entry of the site blob; the nested names had to create their
  // subfolders.
  EXPECT_EQ(files, 7u);
  std::filesystem::remove_all(dir);
}

TEST(AssetStoreTest, PackerRefusesNamesThatCouldNotBeLookedUpSafely) {
  // Names with traversal, an absolute root, empty or "." segments, a trailing slash or an embedded
  // NUL are all refused at pack time, as are duplicate names.
  const std::vector<std::string> names = {
      "../x.html",   "/abs.html", "a//b.html", "a/./b.html",
      "a/../b.html", "",          "dir/",      std::string("nul\0l", 5)};
  for (const std::string& name : names) {
    EXPECT_THROW(pack_assets({{name, "x"}}), std::invalid_argument) << name;
  }
  EXPECT_THROW(pack_assets({{"a.html", "1"}, {"a.html", "2"}}), std::invalid_argument);
}

TEST(AssetStoreTest, DamagedHeaderOrIndexRefusesToOpen) {
  const std::string& blob = site_blob();
  EXPECT_THROW(AssetStore(""), AssetIndexError);
  // Only the first four bytes are replaced, so the store must refuse on the header alone.
  EXPECT_THROW(AssetStore("XXXX" + blob.substr(4)), AssetIndexError);

  std::string huge_count = blob;
  // Sets bytes 4 and 5 to 0xff while the rest stays intact; opening must be refused rather than
  // attempted.
  huge_count[4] = '\xff';
  huge_count[5] = '\xff';
  EXPECT_THROW((AssetStore(huge_count)), AssetIndexError);

  // An index entry whose name climbs out of the root.
  std::string escaping = blob_of({{"aa.html", "x"}});
  // Replaces the name with another string of the same length, seven characters, so no offset in
  // the index shifts and only the name check can catch it.
  escaping.replace(escaping.find("aa.html"), 7, "../a.ht");
  EXPECT_THROW((AssetStore(escaping)), AssetIndexError);
}

TEST(AssetStoreTest, DamagedEntriesAnswerTheErrorPage) {
  std::string blob =
      blob_of({{"index.html", "<html>start</html>"}, {"z.js", std::string(5000, 'z')}});

  std::string flipped = blob;
  // Flips one bit three bytes from the end of the blob.
  flipped[flipped.size() - 3] ^= 0x40;  // inside z.js, the last entry's data
  AssetStore damaged(flipped);
  EXPECT_EQ(damaged.serve("/z.js").status, 500);
  EXPECT_NE(damaged.serve("/z.js").body.find("damaged"), std::string::npos);
  // The damage stays inside the one entry it hit: the start page still serves with status 200.
  EXPECT_EQ(damaged.serve("/").status, 200);

  // A blob missing its last two bytes still opens. Only the entry whose data is cut answers with
  // status 500.
  AssetStore truncated(std::string_view(blob).substr(0, blob.size() - 2));
  EXPECT_EQ(truncated.serve("/z.js").status, 500);
  EXPECT_EQ(truncated.serve("/").body, "<html>start</html>");
}

TEST(AssetStoreTest, EveryTruncationEitherRefusesOrServesWithoutCrashing) {
  const std::string& blob = site_blob();
  // Every prefix of the blob, from empty up to one byte short, must either be refused with
  // `AssetIndexError` or be served with 200 or 500. It must never crash or answer anything else.
  for (std::size_t length = 0; length < blob.size(); ++length) {
    std::string_view cut(blob.data(), length);
    try {
      AssetStore store(cut);
      for (const char* path : {"/", "/signin", "/settings/areas", "/assets/app-1.js"}) {
        AssetResponse answer = store.serve(path);
        EXPECT_TRUE(answer.status == 200 || answer.status == 500) << length << " " << path;
      }
    } catch (const AssetIndexError&) {
    }
  }
}

TEST(AssetStoreTest, WithoutAStartPageUnknownPathsAreNotFound) {
  AssetStore store(blob_of({{"a.js", "1"}}));
  // With no index.html to fall back to, resolve yields nothing and serve answers 404.
  EXPECT_EQ(store.resolve("/nothing"), std::nullopt);
  EXPECT_EQ(store.serve("/nothing").status, 404);
}

}  // namespace
}  // namespace hourloom::shell::platform
