// The argument keys of the plugins' commands, fixed once for the page and the host alike.
#pragma once

namespace tamrodel::plugin_args {

// sql
inline constexpr const char* kDb = "db";
inline constexpr const char* kQuery = "query";
inline constexpr const char* kValues = "values";
inline constexpr const char* kStatements = "statements";

// store
inline constexpr const char* kPath = "path";
inline constexpr const char* kAutoSave = "autoSave";
inline constexpr const char* kRid = "rid";
inline constexpr const char* kKey = "key";
inline constexpr const char* kValue = "value";

// http
inline constexpr const char* kClientConfig = "clientConfig";
inline constexpr const char* kMethod = "method";
inline constexpr const char* kUrl = "url";
inline constexpr const char* kHeaders = "headers";
inline constexpr const char* kData = "data";
inline constexpr const char* kConnectTimeout = "connectTimeout";
inline constexpr const char* kMaxRedirections = "maxRedirections";

// window
inline constexpr const char* kLabel = "label";

// shell (kPath) and opener (kUrl); a program to open with, which the page may not name
inline constexpr const char* kWith = "with";

// secret commands
inline constexpr const char* kName = "name";

}  // namespace tamrodel::plugin_args
