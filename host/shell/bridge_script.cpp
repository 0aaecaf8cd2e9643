/*
 * Builds the JavaScript source that gives application pages an `invoke(cmd, args)` call into the
 * host. The script looks up the WebKit message handler named `kBridgeHandlerName`. Each call posts
 * one JSON text carrying the per-run token, the command name and the serialized arguments. The
 * host's JSON answer becomes the promise's value or its rejection, and query answers sent as a
 * column table are rebuilt into an array of row objects. If no handler is present, the script
 * defines nothing on `window`.
 */
#include "shell/bridge_script.h"

#include <nlohmann/json.hpp>

namespace tamrodel::shell {

// Splices the handler name and the token into fixed script text, so the returned source depends
// only on `token`.
std::string bridge_script(const std::string& token) {
  // The token is JSON-encoded twice: once into a JSON string literal, then again so that literal
  // becomes a JavaScript string. For the token abc, the inner dump is "abc" with its quotes.
  // `envelopeHead` then evaluates to {"token":"abc","cmd":, so `invoke` only has to append the
  // command literal and the tail.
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
  var toText = String;
  // The envelope's text up to the command, the token already a JSON string literal. The token
  // is never a property of an object, so no toJSON, getter or replaced global can meet it.
  var envelopeHead = '{"token":' + )JS" +
         nlohmann::json(nlohmann::json(token).dump()).dump() +
         R"JS( + ',"cmd":';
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
    var name = toText(cmd);
    var tail = ',"bytes":true}';
    if (!(args instanceof ArrayBuffer || ArrayBuffer.isView(args))) {
      // The arguments are serialized on their own: whatever of the page runs here (a toJSON,
      // a getter) sees only them. Arguments with no JSON form are left out, as a key would be.
      var argsText;
      try {
        argsText = stringify(args === undefined ? {} : args);
      } catch (e) {
        return Promise.reject(toText(e && e.message ? e.message : e));
      }
      tail = argsText === undefined ? '}' : ',"args":' + argsText + '}';
    }
    // A string primitive: JSON.stringify calls no toJSON for it.
    var text = envelopeHead + stringify(name) + tail;
    return post(text).then(function (answer) {
      var envelope = parse(answer);
      if (envelope.ok) return 'table' in envelope ? rowsOf(envelope.table) : envelope.value;
      throw envelope.error;
    }, function (e) {
      throw toText(e && e.message ? e.message : e);
    });
  }
  var api = Object.freeze({ invoke: invoke });
  Object.defineProperty(window, '__TAMRODEL_IPC__', { value: api });
  Object.defineProperty(window, '__TAMRODEL__', { value: api });
})();)JS";
}

}  // namespace tamrodel::shell
