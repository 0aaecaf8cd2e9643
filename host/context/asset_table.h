// The web user interface compiled into the program: Brotli-compressed files by asset key, and
// the hash sources the content security policy adds for its scripts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tamrodel {

struct AssetFile {
  std::string_view key;  // "/" + path inside the built web folder
  const unsigned char* compressed;
  std::size_t compressed_size;
};

enum class CspHashKind { Script, Style };

struct CspHashSource {
  CspHashKind kind;
  std::string_view text;  // "'sha256-<base64>'"
};

struct PageHashSources {
  std::string_view key;
  std::span<const CspHashSource> sources;
};

class AssetTable {
 public:
  // `files` and `pages` must be sorted by key (the generated table is).
  AssetTable(std::span<const AssetFile> files, std::span<const CspHashSource> global_hashes,
             std::span<const PageHashSources> pages)
      : files_(files), global_hashes_(global_hashes), pages_(pages) {}

  // The decompressed bytes of one file; nothing when the key is unknown or the stored bytes
  // do not decompress.
  std::optional<std::string> find(std::string_view key) const;
  // The global hash sources, then the page's own.
  std::vector<CspHashSource> csp_hashes(std::string_view page_key) const;
  std::span<const AssetFile> entries() const { return files_; }

 private:
  std::span<const AssetFile> files_;
  std::span<const CspHashSource> global_hashes_;
  std::span<const PageHashSources> pages_;
};

// The table generated from the web build (see the asset packer).
AssetTable embedded_asset_table();

// "/" + the path's segments, both "/" and "\" separating them, empty and "." segments dropped.
std::string normalize_asset_key(std::string_view path);

// Brotli decompression; nothing when the stream is damaged.
std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t size);

}  // namespace tamrodel
