/*
 * Checks how Router dispatches calls. A "plugin:<name>|<command>" call goes to that plugin's
 * handle, and any other command goes to the command handler set on the router. An access check,
 * when set, runs before either and can answer instead. A handler that throws has its call answered
 * with an error. route answers through a callback, which these tests read as soon as route
 * returns. The second part checks parse_invoke_message's refusals, its size and nesting limits,
 * and the fields of a valid envelope.
 */
#include <gtest/gtest.h>

#include "ipc/invoke_message.h"
#include "ipc/router.h"

using namespace tamrodel;

namespace {

class EchoPlugin : public Plugin {
 public:
  const std::string& name() const override { return name_; }
  bool handle(const std::string& command, const InvokeRequest& request,
              Responder respond) override {
    // Returning false for any other command lets the router answer that the command was not found.
    if (command != "echo") return false;
    respond(InvokeResult::success(request.args));
    return true;
  }

 private:
  std::string name_ = "echo";
};

InvokeResult route(const Router& router, const std::string& command) {
  // The args {"x": 1} are echoed back; "unanswered" remains only if nothing responds before route
  // returns.
  InvokeResult answer = InvokeResult::failure("unanswered");
  router.route(InvokeRequest{command, Json{{"x", 1}}, false, "tamrodel://localhost", "main"},
               [&](InvokeResult r) { answer = std::move(r); });
  return answer;
}

}  // namespace

TEST(Router, RoutesPluginCallsAndApplicationCommands) {
  Router router;
  router.add_plugin(std::make_unique<EchoPlugin>());
  router.set_command_handler([](InvokeRequest&& request, Responder respond) {
    // Returning false hands the refusal back to the router, which gives the not-found text.
    if (request.command != "hello") return false;
    respond(InvokeResult::success("hi"));
    return true;
  });
  EXPECT_EQ(route(router, "plugin:echo|echo").value, (Json{{"x", 1}}));
  EXPECT_EQ(route(router, "hello").value, "hi");
  // Matching is exact: "Hello" differs in case, the trailing space is kept in the error text
  // (hence two spaces), and "plugin:echo" without "|" is treated as an unknown command, not a
  // plugin call.
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"plugin:nope|echo", "plugin nope not found"},
      {"plugin:echo|other", "Command plugin:echo|other not found"},
      {"Hello", "Command Hello not found"},
      {"hello ", "Command hello  not found"},
      {"plugin:echo", "Command plugin:echo not found"},
  };
  for (const auto& [command, text] : refusals) {
    const auto answer = route(router, command);
    EXPECT_FALSE(answer.ok) << command;
    EXPECT_EQ(answer.error, text);
  }
}

TEST(Router, AccessCheckRunsBeforeThePlugin) {
  Router router;
  router.add_plugin(std::make_unique<EchoPlugin>());
  // Returning text refuses the call with that text, for application commands as well as plugin
  // calls.
  router.set_access_check([](InvokeRequest& request) -> std::optional<std::string> {
    return "Command " + request.command + " not allowed by ACL";
  });
  EXPECT_EQ(route(router, "plugin:echo|echo").error, "Command plugin:echo|echo not allowed by ACL");
  EXPECT_EQ(route(router, "hello").error, "Command hello not allowed by ACL");
}

TEST(Router, AFaultInAHandlerBecomesTheCallsAnswer) {
  Router router;
  router.set_command_handler([](InvokeRequest&& request, Responder) -> bool {
    // A wrong type where a handler trusted the page (nlohmann throws type_error).
    return request.args["x"].get<std::string>().empty();
  });
  const auto answer = route(router, "typed");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error.rfind("Command typed failed: ", 0), 0u) << answer.error;
}

TEST(InvokeMessage, RefusesWhatIsNotABridgeMessage) {
  // 100000 nested arrays must be refused by the depth check, well before the parser goes that
  // deep.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string at_limit =
      std::string(kMaxInvokeNesting - 1, '[') + "1" + std::string(kMaxInvokeNesting - 1, ']');
  const std::string over_limit = "[" + at_limit + "]";
  const std::string too_deep = "invoke message nested too deeply: the limit is 128 levels";
  // Empty or broken JSON and a top-level array are malformed. Missing or mistyped cmd, token and
  // bytes are named, and a null bytes is refused as not a boolean.
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"", "malformed invoke message"},
      {"[1]", "malformed invoke message"},
      {R"({"cmd":"a",)", "malformed invoke message"},
      {R"({"token":"t","args":{}})", "malformed invoke message: `cmd` is not a string"},
      {R"({"cmd":7})", "malformed invoke message: `cmd` is not a string"},
      {R"({"cmd":"a","token":1})", "malformed invoke message: `token` is not a string"},
      {R"({"cmd":"a","bytes":"yes"})", "malformed invoke message: `bytes` is not a boolean"},
      {R"({"cmd":"a","bytes":null})", "malformed invoke message: `bytes` is not a boolean"},
      {R"({"cmd":"a","args":)" + deep + "}", too_deep},
      {R"({"cmd":"a","args":)" + over_limit + "}", too_deep},
  };
  for (const auto& [text, why] : refusals) {
    const auto parsed = parse_invoke_message(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text.substr(0, 60);
    EXPECT_EQ(std::get<std::string>(parsed), why) << text.substr(0, 60);
  }
  EXPECT_EQ(
      std::get<std::string>(parse_invoke_message(std::string(kMaxInvokeMessageBytes + 1, ' '))),
      "invoke message too large: the limit is 268435456 bytes");

  // The envelope's own object counts as a level: args may nest one level less.
  const auto fits = parse_invoke_message(R"({"cmd":"a","token":"t","args":)" + at_limit + "}");
  ASSERT_TRUE(std::holds_alternative<InvokeMessage>(fits));
  // With bytes set to true, bytes_payload is set, and the args come back as an empty object rather
  // than the {"x":1} that was sent.
  const auto bytes = std::get<InvokeMessage>(
      parse_invoke_message(R"({"cmd":"plugin:a|b","token":"t","bytes":true,"args":{"x":1}})"));
  EXPECT_EQ(bytes.command, "plugin:a|b");
  EXPECT_EQ(bytes.token, "t");
  EXPECT_TRUE(bytes.bytes_payload);
  EXPECT_EQ(bytes.args, Json::object());
}
