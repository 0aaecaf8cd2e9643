/*
 * Computes a SHA-256 digest of a byte range with a GLib checksum that is created, fed, read and
 * freed within the one call.
 */
#include "util/sha256.h"

#include <glib.h>

namespace tamrodel {

std::array<std::uint8_t, 32> sha256(std::string_view data) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(data.data()),
                    static_cast<gssize>(data.size()));
  std::array<std::uint8_t, 32> digest{};
  gsize length = digest.size();
  g_checksum_get_digest(checksum, digest.data(), &length);
  g_checksum_free(checksum);
  return digest;
}

}  // namespace tamrodel
