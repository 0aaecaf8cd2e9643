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
  var token = )JS" +
         nlohmann::json(token).dump() +
         R"JS(;
  function invoke(cmd, args) {
    var message = { token: token, cmd: String(cmd) };
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      message.bytes = true;
    } else {
      message.args = args === undefined ? {} : args;
    }
    var text;
    try {
      text = JSON.stringify(message);
    } catch (e) {
      return Promise.reject(String(e && e.message ? e.message : e));
    }
    return post(text).then(function (answer) {
      var envelope = JSON.parse(answer);
      if (envelope.ok) return envelope.value;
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
