/*
 * Runs mail and Google sign-in commands through dispatch_command and checks how they refuse. The
 * call helper records the thread that delivered each answer, so a test can require that the work
 * ran off the caller's thread. Each mail case changes one field of an otherwise valid request so
 * that it holds a line break or an angle bracket, and it must fail with a specific message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "commands/dispatch_command.h"

using namespace tamrodel;

namespace {

struct Answer {
  InvokeResult result;
  std::thread::id thread;
};

// Waits at most ten seconds for the answer. The promise is shared so that the callback can outlive
// this frame.
Answer call(const std::string& command, Json args) {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  InvokeRequest request{command, std::move(args), false, "tamrodel://localhost", "main"};
  EXPECT_TRUE(dispatch_command(std::move(request), [promise](InvokeResult result) {
    promise->set_value({std::move(result), std::this_thread::get_id()});
  }));
  EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready) << command;
  return future.get();
}

const Json kConfig = {{"sender_email", "office@shul.example"},
                      {"sender_name", "Office"},
                      {"app_password", "app-password"}};

Json request_with(const std::string& key, const std::string& value) {
  Json request = {{"to_email", "d@x.org"}, {"to_name", "D"}, {"subject", "S"}, {"body", "B"}};
  // Replaces one field, so each case differs from a valid request in exactly that field.
  request[key] = value;
  return request;
}

Json gmail_with(const std::string& key, const std::string& value) {
  Json args = {{"accessToken", "ya29.token"},
               {"toEmail", "d@x.org"},
               {"toName", "D"},
               {"subject", "S"},
               {"body", "B"},
               {"fromEmail", "o@x.org"},
               {"fromName", "O"}};
  // Replaces one field of an otherwise complete Gmail request in the same way.
  args[key] = value;
  return args;
}

}  // namespace

TEST(MailCommands, RefuseHeaderInjectionBeforeAnythingIsSentAndNeverOnTheCallersThread) {
  const struct {
    std::string command;
    Json args;
    std::string error;
  } cases[] = {
      {"send_email",
       {{"config", kConfig}, {"request", request_with("to_name", "D\r\nBcc: all@x.org")}},
       "Invalid recipient address: the name holds a line break"},
      {"send_email",
       {{"config", kConfig}, {"request", request_with("to_email", "d@x.org>, <e@x.org")}},
       "Invalid recipient address: the address holds an angle bracket"},
      {"send_email",
       {{"config", kConfig}, {"request", request_with("subject", "S\nBcc: all@x.org")}},
       "Failed to build email: the subject holds a line break"},
      {"send_email",
       {{"config", Json::array({"office", "Office", "pw"})}, {"request", request_with("body", "")}},
       "Invalid sender address: missing domain or user"},
      {"send_email_gmail", gmail_with("fromName", "O <boss@x.org>"),
       "Invalid sender address: the name holds an angle bracket"},
      {"send_email_gmail", gmail_with("toEmail", "d@x.org\r\nBcc: all@x.org"),
       "Invalid recipient address: the address holds a line break"},
  };
  // One case passes the config as an array whose address lacks an @, and it must be refused as a
  // sender without a domain or user.
  for (const auto& c : cases) {
    const auto answer = call(c.command, c.args);
    EXPECT_FALSE(answer.result.ok);
    EXPECT_EQ(answer.result.error, c.error) << c.args.dump();
    // The answer must arrive on a thread other than the one that called dispatch_command.
    EXPECT_NE(answer.thread, std::this_thread::get_id()) << c.command;
  }
}

TEST(GoogleCommands, SayWhatIsMissingWithoutAnOAuthClient) {
  // Skips when either variable is set, since the expected message assumes no OAuth client is
  // configured.
  if (std::getenv("GOOGLE_CLIENT_ID") != nullptr ||
      std::getenv("GOOGLE_CLIENT_SECRET") != nullptr) {
    GTEST_SKIP() << "an OAuth client is configured in this environment";
  }
  const std::string no_id = "Google sign-in is not configured: GOOGLE_CLIENT_ID is not set";
  const std::pair<std::string, Json> cases[] = {
      {"get_google_auth_url", Json::object()},
      {"get_google_auth_url_mobile", {{"loginHint", "a@b.c"}}},
      {"start_google_oauth", {{"loginHint", nullptr}}},
      {"exchange_google_code", {{"code", "c"}}},
      {"refresh_google_token", {{"refreshToken", "r"}}},
  };
  for (const auto& [command, args] : cases) {
    // Each sign-in command fails with the same missing-ID message, whatever its arguments.
    EXPECT_EQ(call(command, args).result.error, no_id) << command;
  }
}
