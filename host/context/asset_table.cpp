/*
 * Reads the compiled-in asset table. find binary-searches the key-sorted file list and
 * Brotli-decompresses the match on every call. csp_hashes gathers hash sources for a page, and
 * normalize_asset_key turns a request path into the key form the table uses.
 */
#include "context/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tamrodel {

std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t size) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) return std::nullopt;
  std::string out;
  out.reserve(size);
  std::size_t available_in = size;
  const uint8_t* next_in = data;
  BrotliDecoderResult result;
  // Decodes in 64 KiB chunks, repeating while the decoder reports a full output buffer. The
  // reserve is only an initial guess.
  do {
    uint8_t buffer[65536];
    std::size_t available_out = sizeof buffer;
    uint8_t* next_out = buffer;
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - available_out);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  BrotliDecoderDestroyInstance(state);
  // Truncated input ends in a needs-more-input state and fails here. Input left over after a
  // finished stream also fails.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

std::optional<std::string> AssetTable::find(std::string_view key) const {
  // lower_bound gives the right entry only because files_ is sorted by key.
  auto it =
      std::lower_bound(files_.begin(), files_.end(), key,
                       [](const AssetFile& file, std::string_view k) { return file.key < k; });
  if (it == files_.end() || it->key != key) return std::nullopt;
  return brotli_decompress(it->compressed, it->compressed_size);
}

std::vector<CspHashSource> AssetTable::csp_hashes(std::string_view page_key) const {
  std::vector<CspHashSource> hashes(global_hashes_.begin(), global_hashes_.end());
  for (const auto& page : pages_) {
    if (page.key == page_key) hashes.insert(hashes.end(), page.sources.begin(), page.sources.end());
  }
  return hashes;
}

std::string normalize_asset_key(std::string_view path) {
  std::string key = "/";
  std::size_t start = 0;
  // Using <= runs once past the last separator, so the final segment is kept. a\.\b//c/ gives
  // /a/b/c, and empty input gives /.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key.append(segment);
      key += '/';
    }
    start = end + 1;
  }
  if (key.size() > 1) key.pop_back();
  return key;
}

}  // namespace tamrodel
