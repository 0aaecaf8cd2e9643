/*
 * Keeps JSON-object stores in memory, one per bare file name in the data folder, under resource
 * ids handed out by load. Every command runs under one mutex. Each change records a save deadline
 * in pending_saves_, and a background thread sleeps until the earliest deadline and then writes
 * that store, so a burst of changes within the pause costs one write. The destructor sets
 * stopping_, wakes the thread and joins it; pending saves are written first, without waiting for
 * their deadlines.
 */
#include "plugins/store/store_plugin.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ipc/args.h"
#include "ipc/plugin_args.h"
#include "util/atomic_file.h"

namespace tamrodel {

namespace {

const std::string kName = "store";
constexpr std::chrono::milliseconds kDefaultDebounce{100};

std::string qualified(const std::string& command) { return "plugin:store|" + command; }

struct RidArgs {
  ResourceId rid;
  void read(ArgReader& in) { in(plugin_args::kRid, rid); }
};

struct PathArgs {
  std::string path;
  void read(ArgReader& in) { in(plugin_args::kPath, path); }
};

struct KeyArgs {
  std::string key;
  void read(ArgReader& in) { in(plugin_args::kKey, key); }
};

struct ValueArgs {
  Json value;
  void read(ArgReader& in) { in(plugin_args::kValue, value); }
};

// autoSave: false (never), true (after the default pause) or a pause in milliseconds.
std::variant<std::optional<std::chrono::milliseconds>, std::string> read_auto_save(
    const InvokeRequest& request) {
  // A missing, null or true autoSave gives the default 100 ms pause, false gives no autosave, and
  // a non-negative integer gives that many milliseconds. A negative number, a fraction or any
  // other type is an error; autoSave: 0 saves as soon as the thread wakes.
  if (!request.args.is_object()) return std::optional{kDefaultDebounce};
  const auto it = request.args.find(plugin_args::kAutoSave);
  if (it == request.args.end() || it->is_null()) return std::optional{kDefaultDebounce};
  if (it->is_boolean()) {
    return it->get<bool>() ? std::optional{kDefaultDebounce}
                           : std::optional<std::chrono::milliseconds>{};
  }
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    return std::optional{std::chrono::milliseconds(it->get<std::int64_t>())};
  }
  return invalid_args_text(plugin_args::kAutoSave, qualified("load"),
                           invalid_type_message(*it, "a boolean or a number of milliseconds"));
}

}  // namespace

bool is_bare_store_name(const std::string& path) {
  // The three-character string is built with an explicit length so that NUL is part of the
  // rejected set.
  return !path.empty() && path != "." && path != ".." &&
         path.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The saver thread starts here and runs autosave_loop until the destructor stops it.
StorePlugin::StorePlugin() : saver_([this] { autosave_loop(); }) {}

StorePlugin::~StorePlugin() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  saver_.join();
}

std::optional<std::string> StorePlugin::setup(const PluginEnvironment& environment) {
  set_folder(environment.data_dir);
  return std::nullopt;
}

void StorePlugin::set_folder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  // This runs under the mutex, so the saver thread cannot write into the folder meanwhile.
  remove_abandoned_temporary_files(folder_);
}

const std::string& StorePlugin::name() const { return kName; }

std::optional<std::string> StorePlugin::read_file(Store& store) const {
  const auto path = folder_ / store.file_name;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened counts as a new, empty store. A file that is unparsable or not a
  // JSON object is an error and leaves data unchanged.
  if (!in) {
    store.data = Json::object();  // a store not saved yet
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json parsed = Json::parse(text.str(), nullptr, false);
  if (!parsed.is_object()) return "failed to read store " + store.file_name + ": not a JSON object";
  store.data = std::move(parsed);
  return std::nullopt;
}

std::optional<std::string> StorePlugin::save(const Store& store) const {
  // Written with two-space indentation; every caller holds the mutex.
  return write_file_atomically(folder_ / store.file_name, store.data.dump(2));
}

void StorePlugin::changed(std::uint64_t rid, const Store& store) {
  if (!store.auto_save) return;
  // Each change pushes the deadline back. With a 100 ms pause, a store edited every 50 ms is saved
  // only once the edits stop.
  pending_saves_[rid] = Clock::now() + *store.auto_save;
  wake_.notify_all();
}

void StorePlugin::autosave_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (pending_saves_.empty()) {
      if (stopping_) return;
      wake_.wait(lock);
      continue;
    }
    auto next = pending_saves_.begin();
    // A linear scan finds the earliest deadline, since pending_saves_ is keyed by resource id
    // rather than by time.
    for (auto it = pending_saves_.begin(); it != pending_saves_.end(); ++it) {
      if (it->second < next->second) next = it;
    }
    // wait_until may return early on a new change or spuriously; continue recomputes the earliest
    // deadline.
    if (!stopping_ && Clock::now() < next->second) {
      wake_.wait_until(lock, next->second);
      continue;
    }
    const auto rid = next->first;
    pending_saves_.erase(next);
    const auto store = stores_.find(rid);
    // The save runs with the mutex held, so commands wait while the file is written. An id whose
    // store is gone is simply dropped.
    if (store != stores_.end()) save(store->second);  // nobody is left to tell of a failure
  }
}

InvokeResult StorePlugin::load(const InvokeRequest& request) {
  auto path = read_args<PathArgs>(request, qualified("load"));
  if (is_error(path)) return InvokeResult::failure(error_of(path));
  auto auto_save = read_auto_save(request);
  if (auto* error = std::get_if<std::string>(&auto_save)) return InvokeResult::failure(*error);
  const std::string& file_name = value_of(path).path;
  if (!is_bare_store_name(file_name)) {
    return InvokeResult::failure("store path must be a bare file name: " + file_name);
  }
  // Loading a file name that is already open returns its existing id; the new autoSave setting is
  // ignored.
  for (auto& [rid, store] : stores_) {
    if (store.file_name == file_name) return InvokeResult::success(rid);
  }
  Store store{file_name, Json::object(),
              std::get<std::optional<std::chrono::milliseconds>>(auto_save)};
  if (auto error = read_file(store)) return InvokeResult::failure(*error);
  const auto rid = next_rid_++;
  stores_.emplace(rid, std::move(store));
  return InvokeResult::success(rid);
}

InvokeResult StorePlugin::on_store(const std::string& command, const InvokeRequest& request) {
  auto rid_read = read_args<RidArgs>(request, qualified(command));
  if (is_error(rid_read)) return InvokeResult::failure(error_of(rid_read));
  const auto rid = value_of(rid_read).rid.value;
  const auto found = stores_.find(rid);
  if (found == stores_.end()) {
    return InvokeResult::failure("store resource id " + std::to_string(rid) + " is not open");
  }
  Store& store = found->second;
  Json& data = store.data;
  const std::string cmd = qualified(command);

  if (command == "get" || command == "has" || command == "delete" || command == "set") {
    auto key_read = read_args<KeyArgs>(request, cmd);
    if (is_error(key_read)) return InvokeResult::failure(error_of(key_read));
    const std::string& key = value_of(key_read).key;
    const auto it = data.find(key);
    const bool exists = it != data.end();
    if (command == "get")
      return InvokeResult::success(Json::array({exists ? *it : Json(), exists}));
    if (command == "has") return InvokeResult::success(exists);
    if (command == "delete") {
      if (exists) {
        data.erase(it);
        changed(rid, store);
      }
      return InvokeResult::success(exists);
    }
    // Only set reaches here. It records a change even when the new value equals the old one.
    auto value = read_args<ValueArgs>(request, cmd);
    if (is_error(value)) return InvokeResult::failure(error_of(value));
    data[key] = std::move(value_of(value).value);
    changed(rid, store);
    return InvokeResult::success(nullptr);
  }
  if (command == "keys" || command == "values" || command == "entries") {
    Json list = Json::array();
    for (const auto& [key, value] : data.items()) {
      if (command == "keys") list.push_back(key);
      if (command == "values") list.push_back(value);
      if (command == "entries") list.push_back(Json::array({key, value}));
    }
    return InvokeResult::success(std::move(list));
  }
  if (command == "length") return InvokeResult::success(data.size());
  // Both clear and reset empty the store; neither reads the file again.
  if (command == "clear" || command == "reset") {
    data = Json::object();
    changed(rid, store);
    return InvokeResult::success(nullptr);
  }
  if (command == "reload") {
    // A pending autosave stays in place, so its deadline writes the reloaded data back.
    if (auto error = read_file(store)) return InvokeResult::failure(*error);
    return InvokeResult::success(nullptr);
  }
  if (command == "save") {
    // Dropping the pending autosave first keeps the store from being written twice.
    pending_saves_.erase(rid);
    if (auto error = save(store)) return InvokeResult::failure(*error);
    return InvokeResult::success(nullptr);
  }
  return InvokeResult::failure("Command " + cmd + " not found");
}

bool StorePlugin::handle(const std::string& command, const InvokeRequest& request,
                         Responder respond) {
  static const char* const kCommands[] = {"load",   "get_store", "get",    "set",     "has",
                                          "delete", "keys",      "values", "entries", "length",
                                          "clear",  "reset",     "reload", "save"};
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
    return false;
  }
  InvokeResult result;
  {
    std::lock_guard lock(mutex_);
    if (command == "load") {
      result = load(request);
    } else if (command == "get_store") {
      auto path = read_args<PathArgs>(request, qualified(command));
      if (is_error(path)) {
        result = InvokeResult::failure(error_of(path));
      } else {
        result = InvokeResult::success(nullptr);
        for (const auto& [rid, store] : stores_) {
          // get_store answers null when no open store has that name. It neither checks for a bare
          // name nor opens anything.
          if (store.file_name == value_of(path).path) result = InvokeResult::success(rid);
        }
      }
    } else {
      result = on_store(command, request);
    }
  }
  // respond is called after the lock is released.
  respond(std::move(result));
  return true;
}

}  // namespace tamrodel
