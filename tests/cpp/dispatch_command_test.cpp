/*
 * Checks dispatch_command, which either hands a command back to the shell (returns false) or takes
 * it and answers once through the callback, on the calling thread or from the task runtime.
 * dispatch() turns that callback into a future, and answer_of() also requires the command to be
 * taken and answered within five seconds. FakeApp stands in for the application: it records work
 * posted to the window thread, runs or drops that work when told, and holds media grants, secrets
 * and opened files for inspection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "commands/dispatch_command.h"
#include "fake_app.h"

using namespace tamrodel;
using tamrodel::testing::FakeApp;

namespace {

// handled is what dispatch_command returned; answer resolves when the callback runs.
struct Call {
  bool handled = false;
  std::future<InvokeResult> answer;
};

// The promise is shared so the callback can outlive this function when the answer comes from
// another thread.
Call dispatch(const std::string& command, Json args, AppHandle* app = nullptr, bool bytes = false) {
  auto promise = std::make_shared<std::promise<InvokeResult>>();
  Call call;
  call.answer = promise->get_future();
  InvokeRequest request{command, std::move(args), bytes, "tamrodel://localhost", "main"};
  request.app = app;
  call.handled = dispatch_command(std::move(request),
                                  [promise](InvokeResult r) { promise->set_value(std::move(r)); });
  return call;
}

InvokeResult answer_of(const std::string& command, Json args, AppHandle* app = nullptr,
                       bool bytes = false) {
  auto call = dispatch(command, std::move(args), app, bytes);
  EXPECT_TRUE(call.handled) << command;
  // A command that never answers fails here after five seconds instead of blocking get() forever.
  EXPECT_EQ(call.answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << command;
  return call.answer.get();
}

// The fixed form of every argument error: key, command and reason.
std::string invalid(const std::string& key, const std::string& command, const std::string& why) {
  return "invalid args `" + key + "` for command `" + command + "`: " + why;
}

// A full record for each e-mail command, with every field a string.
const Json kConfig = {{"sender_email", "a@b.c"}, {"sender_name", "A"}, {"app_password", "pw"}};
const Json kRequest = {{"to_email", "d@e.f"}, {"to_name", "D"}, {"subject", "S"}, {"body", "B"}};

}  // namespace

// Only exact names are taken: case, a trailing blank, an extra character or an empty name go back
// to the shell and the callback never runs.
TEST(DispatchCommand, LeavesUnknownNamesToTheShell) {
  for (const char* name : {"get_system_Printers", "get_system_printers ", "get_system_printersx",
                           "download_files", "Open_file", ""}) {
    bool answered = false;
    InvokeRequest request{name, Json::object(), false, "tamrodel://localhost", "main"};
    EXPECT_FALSE(dispatch_command(std::move(request), [&](InvokeResult) { answered = true; }))
        << name;
    EXPECT_FALSE(answered);
  }
}

// Keys are read in the command's table order, so the first key in that order that is missing or
// wrongly typed is named. Arguments given as an array are not read by position, but a record may
// be given as an array of its fields. A bytes payload changes the wording to "expected a value".
TEST(DispatchCommand, ReadsArgumentsInTableOrderWithTheFixedTexts) {
  const std::string bytes_why = " but the IPC call used a bytes payload";
  struct Case {
    std::string command;
    Json args;
    std::string error;
    bool bytes = false;
  };
  const std::vector<Case> cases = {
      {"print_pdf_direct",
       {{"pdfBase64", "JVBE"}},
       invalid("printerName", "print_pdf_direct",
               "command print_pdf_direct missing required key printerName")},
      {"print_pdf_direct", Json::object(),
       invalid("pdfBase64", "print_pdf_direct",
               "command print_pdf_direct missing required key pdfBase64")},
      {"print_pdf_direct", Json::array({"JVBE", "P"}),
       invalid("pdfBase64", "print_pdf_direct",
               "command print_pdf_direct missing required key pdfBase64")},
      {"print_pdf_to_printer",
       {{"filePath", "/tmp/x.pdf"}, {"printerName", 3}},
       invalid("printerName", "print_pdf_to_printer",
               "invalid type: integer `3`, expected a string")},
      {"print_file_to_printer",
       {{"filePath", nullptr}, {"printerName", "P"}},
       invalid("filePath", "print_file_to_printer", "invalid type: null, expected a string")},
      {"refresh_google_token",
       {{"refreshToken", nullptr}},
       invalid("refreshToken", "refresh_google_token", "invalid type: null, expected a string")},
      {"start_google_oauth",
       {{"loginHint", 5}},
       invalid("loginHint", "start_google_oauth", "invalid type: integer `5`, expected a string")},
      {"get_google_auth_url_mobile",
       {{"loginHint", true}},
       invalid("loginHint", "get_google_auth_url_mobile",
               "invalid type: boolean `true`, expected a string")},
      {"exchange_google_code",
       {{"code", "c"}, {"redirectUriOverride", Json::array()}},
       invalid("redirectUriOverride", "exchange_google_code",
               "invalid type: sequence, expected a string")},
      {"exchange_google_code_mobile", Json::object(),
       invalid("code", "exchange_google_code_mobile",
               "command exchange_google_code_mobile missing required key code")},
      {"send_email_gmail",
       {{"accessToken", "t"},
        {"toEmail", "e"},
        {"toName", "n"},
        {"subject", "s"},
        {"body", "b"},
        {"fromEmail", "f"}},
       invalid("fromName", "send_email_gmail",
               "command send_email_gmail missing required key fromName")},
      {"save_and_open_pdf",
       {{"fileName", "x.pdf"}},
       invalid("pdfBase64", "save_and_open_pdf",
               "command save_and_open_pdf missing required key pdfBase64")},
      {"print_pdf_direct", Json::object(),
       invalid("pdfBase64", "print_pdf_direct",
               "command print_pdf_direct expected a value for key pdfBase64" + bytes_why),
       true},
      {"start_google_oauth", Json::object(),
       invalid("loginHint", "start_google_oauth",
               "command start_google_oauth expected a value for key loginHint" + bytes_why),
       true},
      // Records of the e-mail commands.
      {"send_email",
       {{"request", kRequest}},
       invalid("config", "send_email", "command send_email missing required key config")},
      {"send_email",
       {{"config", kConfig}},
       invalid("request", "send_email", "command send_email missing required key request")},
      {"test_email_connection",
       {{"config", {{"sender_email", "a"}, {"app_password", "p"}}}},
       invalid("config", "test_email_connection", "missing field `sender_name`")},
      // A wrongly typed field is named before a missing one, whatever their order.
      {"test_email_connection",
       {{"config", {{"sender_email", "a"}, {"app_password", nullptr}}}},
       invalid("config", "test_email_connection", "invalid type: null, expected a string")},
      {"send_email",
       {{"config", kConfig}, {"request", {{"body", 5}}}},
       invalid("request", "send_email", "invalid type: integer `5`, expected a string")},
      {"test_email_connection",
       {{"config", {{"sender_email", "a"}, {"sender_name", 1}, {"app_password", "p"}}}},
       invalid("config", "test_email_connection", "invalid type: integer `1`, expected a string")},
      {"test_email_connection",
       {{"config", Json::array({"a", "b"})}},
       invalid("config", "test_email_connection",
               "invalid length 2, expected struct EmailConfig with 3 elements")},
      {"send_email",
       {{"config", kConfig}, {"request", Json::array({"a", "b", "c", "d", "e"})}},
       invalid("request", "send_email",
               "invalid length 5, expected struct EmailRequest with 4 elements")},
      {"send_email",
       {{"config", kConfig}, {"request", "text"}},
       invalid("request", "send_email",
               "invalid type: string \"text\", expected struct EmailRequest")},
      {"test_email_connection",
       {{"config", Json::array({"a", 2, "c"})}},
       invalid("config", "test_email_connection", "invalid type: integer `2`, expected a string")},
  };
  for (const auto& c : cases) {
    // No app is passed; each of these fails while reading its arguments.
    const auto answer = answer_of(c.command, c.args, nullptr, c.bytes);
    EXPECT_FALSE(answer.ok) << c.command;
    EXPECT_EQ(answer.error, c.error) << c.command << " " << c.args.dump();
  }
}

// Null arguments sent as a bytes payload pass a command that reads no keys.
TEST(DispatchCommand, CommandsThatReadNoKeyAcceptRawData) {
  // The body runs: whatever it answers, it is not a complaint about the arguments.
  const auto answer = answer_of("get_google_auth_url", nullptr, nullptr, true);
  EXPECT_EQ(answer.error.rfind("invalid args", 0), std::string::npos) << answer.error;
}

// The argument error of a task command comes from a task-runtime thread, not from the thread that
// called dispatch.
TEST(DispatchCommand, TaskCommandsAnswerFromTheTaskRuntimeAfterReturning) {
  const auto caller = std::this_thread::get_id();
  auto promise = std::make_shared<std::promise<std::thread::id>>();
  InvokeRequest request{"refresh_google_token", Json::object(), false, "tamrodel://localhost",
                        "main"};
  EXPECT_TRUE(dispatch_command(std::move(request), [promise](InvokeResult result) {
    EXPECT_EQ(result.error,
              "invalid args `refreshToken` for command `refresh_google_token`: command "
              "refresh_google_token missing required key refreshToken");
    promise->set_value(std::this_thread::get_id());
  }));
  auto future = promise->get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_NE(future.get(), caller);

  // Printing may block on the print system: never on the window thread.
  for (const char* name : {"get_system_printers", "print_pdf_direct", "print_file_to_printer",
                           "print_pdf_to_printer"}) {
    auto printed = std::make_shared<std::promise<std::thread::id>>();
    InvokeRequest print{name, Json::object(), false, "tamrodel://localhost", "main"};
    dispatch_command(std::move(print),
                     [printed](InvokeResult) { printed->set_value(std::this_thread::get_id()); });
    auto on = printed->get_future();
    ASSERT_EQ(on.wait_for(std::chrono::seconds(5)), std::future_status::ready) << name;
    EXPECT_NE(on.get(), caller) << name;
  }

  // A sync command answers on the calling thread before dispatch returns.
  std::optional<std::thread::id> answered_on;
  InvokeRequest sync{"get_google_auth_url", Json::object(), false, "tamrodel://localhost", "main"};
  dispatch_command(std::move(sync),
                   [&](InvokeResult) { answered_on = std::this_thread::get_id(); });
  // The callback has already run when dispatch returns, so reading answered_on right away is
  // enough.
  EXPECT_EQ(answered_on, caller);
}

// The answer waits for work posted to the window thread; the loop polls up to 500 × 2 ms for that
// post. Before the window thread runs, the answer is still pending.
TEST(ResetCameraPermissions, GrantsOnTheWindowThreadAndAnswersItsTexts) {
  FakeApp app;
  auto call = dispatch("reset_camera_permissions", {{"ignored", 1}}, &app);
  ASSERT_TRUE(call.handled);
  // The answer waits for the grant work, which runs on the window thread.
  for (int i = 0; i < 500 && app.posted() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(call.answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Running the posted work grants camera and microphone to four origins: 4 × 2 = 8 grants.
  EXPECT_EQ(app.run_window_thread(), 1u);
  EXPECT_EQ(call.answer.get().value, "הרשאות המצלמה אושרו! לחץ שוב על 'אפשר'.");
  EXPECT_EQ(app.media.size(), 8u);
  for (const char* origin : {"http://127.0.0.1:8888", "http://localhost:8888",
                             "https://tamrodel.localhost", "tamrodel://localhost"}) {
    EXPECT_TRUE(app.media.is_allowed(origin, MediaKind::camera)) << origin;
    EXPECT_TRUE(app.media.is_allowed(origin, MediaKind::microphone)) << origin;
  }

  // Twice in a row: the same answer.
  auto again = dispatch("reset_camera_permissions", Json::object(), &app);
  for (int i = 0; i < 500 && app.posted() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  app.run_window_thread();
  EXPECT_TRUE(again.answer.get().ok);

  // Without a main window the posted work still runs but answers the fixed no-window text.
  app.window_exists = false;
  auto no_window = dispatch("reset_camera_permissions", Json::object(), &app);
  for (int i = 0; i < 500 && app.posted() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  app.run_window_thread();
  EXPECT_EQ(no_window.answer.get().error, "לא נמצא חלון ראשי");

  // Work dropped without running (the window went away first).
  app.window_exists = true;
  auto dropped = dispatch("reset_camera_permissions", Json::object(), &app);
  for (int i = 0; i < 500 && app.posted() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Dropping the work without running it still answers, with the fixed failure text.
  app.run_window_thread(/*run=*/false);
  EXPECT_EQ(dropped.answer.get().error, "לא הצלחתי לאשר הרשאות - ייתכן שגרסת WebView2 לא תומכת");

  // When the app accepts no work, the answer is an error text with the fixed prefix.
  app.takes_work = false;
  const auto refused = answer_of("reset_camera_permissions", Json::object(), &app);
  EXPECT_EQ(refused.error.rfind("שגיאה: ", 0), 0u) << refused.error;
}

// A secret never set and a deleted one both read as null; set and delete answer null, so only get
// returns the value. Deleting an absent secret succeeds. Names are checked case-sensitively
// against a fixed list, and the error names the rejected name. FakeApp's store does not last, so
// secret_store_lasts is false.
TEST(SecretCommands, KeepKnownNamesOnlyAndNeverEchoValues) {
  FakeApp app;
  EXPECT_EQ(answer_of("get_secret", {{"name", "api_auth_token"}}, &app).value, nullptr);
  EXPECT_EQ(answer_of("set_secret", {{"name", "api_auth_token"}, {"value", "s3cr3t"}}, &app).value,
            nullptr);
  EXPECT_EQ(answer_of("get_secret", {{"name", "api_auth_token"}}, &app).value, "s3cr3t");
  EXPECT_EQ(answer_of("delete_secret", {{"name", "api_auth_token"}}, &app).value, nullptr);
  EXPECT_EQ(answer_of("get_secret", {{"name", "api_auth_token"}}, &app).value, nullptr);
  EXPECT_TRUE(answer_of("delete_secret", {{"name", "gmail_refresh_token"}}, &app).ok);
  EXPECT_EQ(answer_of("secret_store_lasts", Json::object(), &app).value, false);

  const auto unknown = answer_of("set_secret", {{"name", "other"}, {"value", "s3cr3t"}}, &app);
  EXPECT_EQ(unknown.error, "unknown secret name: other");
  EXPECT_EQ(answer_of("get_secret", {{"name", "API_AUTH_TOKEN"}}, &app).error,
            "unknown secret name: API_AUTH_TOKEN");
  const auto bad_value = answer_of("set_secret", {{"name", "resend_api_key"}, {"value", 7}}, &app);
  EXPECT_EQ(bad_value.error,
            invalid("value", "set_secret", "invalid type: integer `7`, expected a string"));
  // Each of the six known names is accepted.
  for (const char* name : {"api_auth_token", "api_refresh_token", "gmail_access_token",
                           "gmail_refresh_token", "resend_api_key", "saved_credentials_password"}) {
    EXPECT_TRUE(answer_of("set_secret", {{"name", name}, {"value", "v"}}, &app).ok) << name;
  }
}

TEST(UpdateCommands, DownloadOnlyFromTheVendorAndOpenOnlyWhatWasDownloaded) {
  FakeApp app;
  // A URL outside the vendor is refused even with both arguments present; the error begins with
  // the refused URL.
  const auto away = answer_of(
      "download_file", {{"url", "https://elsewhere.example/setup.deb"}, {"filename", "setup.deb"}});
  EXPECT_EQ(away.error.rfind("Download refused: https://elsewhere.example/setup.deb", 0), 0u)
      << away.error;
  // A missing filename is reported as an argument error before the URL is checked.
  EXPECT_EQ(
      answer_of("download_file", {{"url", "https://elsewhere.example/setup.deb"}}).error,
      invalid("filename", "download_file", "command download_file missing required key filename"));
  // Only a file downloaded during this run may be opened; any other path is refused and nothing is
  // opened.
  EXPECT_EQ(answer_of("open_file", {{"path", "/bin/sh"}}, &app).error,
            "Open refused: the file was not downloaded by this run");
  EXPECT_TRUE(app.opened.empty());
}
