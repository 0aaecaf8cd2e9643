#include "shell/bridge_script.h"

#include <nlohmann/json.hpp>

namespace tamrodel::shell {

std::string bridge_script(const std::string& token) {
  return R"JS((function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.)JS" +
         std::string(kBridgeHandlerName) + R"JS(;
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  // Taken now, before any page script runs: a page that replaces the globals later can neither
  // read the token from the message nor forge its envelope.
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var defineProperty = Object.defineProperty;
  var token = )JS" +
         nlohmann::json(token).dump() +
         R"JS(;
  // A query's rows arrive as a table: the column names, then each row's values. Each row
  // becomes an object keyed by column, as JSON.parse would build it from an array of objects
  // (a later column of the same name wins, "__proto__" is an own property).
  function rowsOf(table) {
    var names = table[0];
    var count = names.length;
    var plain = true;
    for (var n = 0; n < count; n++) plain = plain && names[n] !== '__proto__';
    var rows = new Array(table.length - 1);
    for (var r = 1; r < table.length; r++) {
      var values = table[r];
      var row = {};
      for (var c = 0; c < count; c++) {
        if (plain) {
          row[names[c]] = values[c];
        } else {
          defineProperty(row, names[c], {
            value: values[c], writable: true, enumerable: true, configurable: true
          });
        }
      }
      rows[r - 1] = row;
    }
    return rows;
  }
  function invoke(cmd, args) {
    var message = { token: token, cmd: String(cmd) };
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      message.bytes = true;
    } else {
      message.args = args === undefined ? {} : args;
    }
    var text;
    try {
      text = stringify(message);
    } catch (e) {
      return Promise.reject(String(e && e.message ? e.message : e));
    }
    return post(text).then(function (answer) {
      var envelope = parse(answer);
      if (envelope.ok) return 'table' in envelope ? rowsOf(envelope.table) : envelope.value;
      throw envelope.error;
    }, function (e) {
      throw String(e && e.message ? e.message : e);
    });
  }
  var api = Object.freeze({ invoke: invoke });
  Object.defineProperty(window, '__TAMRODEL_IPC__', { value: api });
  Object.defineProperty(window, '__TAMRODEL__', { value: api });
})();)JS";
}

}  // namespace tamrodel::shell
