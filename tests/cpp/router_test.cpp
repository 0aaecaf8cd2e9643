#include <gtest/gtest.h>

#include "ipc/router.h"

using namespace tamrodel;

namespace {

class EchoPlugin : public Plugin {
 public:
  const std::string& name() const override { return name_; }
  bool handle(const std::string& command, const InvokeRequest& request,
              Responder respond) override {
    if (command != "echo") return false;
    respond(InvokeResult::success(request.args));
    return true;
  }

 private:
  std::string name_ = "echo";
};

InvokeResult route(const Router& router, const std::string& command) {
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
    if (request.command != "hello") return false;
    respond(InvokeResult::success("hi"));
    return true;
  });
  EXPECT_EQ(route(router, "plugin:echo|echo").value, (Json{{"x", 1}}));
  EXPECT_EQ(route(router, "hello").value, "hi");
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
  router.set_access_check([](InvokeRequest& request) -> std::optional<std::string> {
    return "Command " + request.command + " not allowed by ACL";
  });
  EXPECT_EQ(route(router, "plugin:echo|echo").error, "Command plugin:echo|echo not allowed by ACL");
  EXPECT_EQ(route(router, "hello").error, "Command hello not allowed by ACL");
}
