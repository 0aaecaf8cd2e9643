// The camera and microphone grants the application keeps itself (the web view has no
// per-origin permission store of its own).
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace tamrodel {

enum class MediaKind { microphone = 1, camera = 2 };

class MediaPermissionStore {
 public:
  void allow(const std::string& origin, MediaKind kind);
  bool is_allowed(const std::string& origin, MediaKind kind) const;
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::set<std::pair<std::string, MediaKind>> allowed_;
};

}  // namespace tamrodel
