/*
 * Tests the consent URL builder and the loopback sign-in flow. run_google_sign_in binds a local
 * port, opens the consent URL through a callback, and serves HTTP requests until one to
 * /oauth/callback carries the expected state. It then calls the exchange callback and answers the
 * browser with a success or error page. The SignIn helper scripts the browser on its own thread,
 * records the URL and the exchanged code and verifier, and joins the thread after the run.
 * Requests go through perform_https_call, or through a raw socket when the target must stay
 * byte-exact.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include "mail/consent_url.h"
#include "mail/google_sign_in.h"
#include "mail/https_call.h"
#include "mail/pkce.h"

using namespace tamrodel;

namespace {

// Binds port 0 on loopback so the kernel picks a free port, reads that port back and closes the
// socket; the port is only likely to stay free until the sign-in binds it.
std::uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The value of `name` in the consent URL's query, still encoded.
std::string query_value(const std::string& url, const std::string& name) {
  // Searching for "&name=" cannot find the first parameter, which has no leading "&". An absent
  // name gives an empty string, and the last parameter runs to the end because find returns npos
  // and substr clamps.
  const auto at = url.find("&" + name + "=");
  if (at == std::string::npos) return {};
  const auto start = at + name.size() + 2;
  return url.substr(start, url.find('&', start) - start);
}

HttpsAnswer get(std::uint16_t port, const std::string& target, const std::string& method = "GET") {
  HttpsCall call;
  call.method = method;
  call.url = "http://127.0.0.1:" + std::to_string(port) + target;
  call.time_limit = std::chrono::seconds(10);
  auto reply = perform_https_call(call);
  // A transport error becomes status 0 with the error text as body, so tests can compare statuses
  // the same way in every case.
  if (auto* error = std::get_if<std::string>(&reply)) return {0, *error, {}};
  return std::get<HttpsAnswer>(reply);
}

// A GET sent byte for byte as written (an HTTP client library would re-encode the target).
HttpsAnswer raw_get(std::uint16_t port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Status 0 and an empty body remain when connect or send fails.
  HttpsAnswer answer{0, {}, {}};
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      std::string reply;
      char buffer[4096];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
      // The status is the three digits after "HTTP/1.1 "; a reply starting any other way leaves 0.
      if (reply.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::stoi(reply.substr(9, 3));
      const auto body = reply.find("\r\n\r\n");
      if (body != std::string::npos) answer.body = reply.substr(body + 4);
    }
  }
  ::close(fd);
  return answer;
}

// One sign-in with a scripted browser: `browse` gets the consent URL and plays the browser's
// part on its own thread; the exchange is recorded and answers `exchange_answer`.
struct SignIn {
  SignInOptions options;
  std::function<void(const std::string& url)> browse;
  // By default the exchange succeeds with access token "token"; tests replace this with an error
  // string to check the failure path.
  GoogleAuthOutcome exchange_answer = GoogleAuthResult{"token", "refresh", {}, 3599, {}, {}};
  std::optional<std::string> open_error;

  std::string url;
  // Atomic because another test thread polls it while run executes under std::async.
  std::atomic<bool> opened{false};
  std::optional<std::pair<std::string, std::string>> exchanged;  // code, verifier
  std::thread browser;

  GoogleAuthOutcome run(const std::optional<std::string>& hint = std::nullopt) {
    auto outcome = run_google_sign_in(
        options, "http://consent.test/o/oauth2/v2/auth", "client id", hint,
        [this](const std::string& consent) {
          url = consent;
          opened = true;
          // With open_error set, no browser thread starts and the sign-in receives the failure
          // text.
          if (open_error) return open_error;
          // The browser runs on its own thread so run_google_sign_in can keep serving requests;
          // the thread is joined after the outcome is known, before the captures in browse go out
          // of scope.
          browser = std::thread([this, consent] { browse(consent); });
          return std::optional<std::string>();
        },
        [this](const std::string& code, const std::string& verifier) {
          exchanged = {code, verifier};
          return exchange_answer;
        });
    if (browser.joinable()) browser.join();
    return outcome;
  }
};

// Two bind attempts 50 ms apart and a 10 s deadline keep the failing cases short.
SignInOptions quick_options() {
  SignInOptions options;
  options.port = free_port();
  options.bind_attempts = 2;
  options.bind_pause = std::chrono::milliseconds(50);
  options.deadline = std::chrono::seconds(10);
  return options;
}

}  // namespace

TEST(ConsentUrl, EncodesEveryValueAndAddsTheProofLast) {
  const std::string plain =
      consent_url("https://a.test/auth", "id+1/x", "http://localhost:3850/oauth/callback",
                  std::nullopt, std::nullopt);
  // Every value is percent-encoded, with spaces as %20; response_type, scope, access_type and
  // prompt are fixed, and there is no state or challenge without a proof.
  EXPECT_EQ(plain,
            "https://a.test/auth?client_id=id%2B1%2Fx"
            "&redirect_uri=http%3A%2F%2Flocalhost%3A3850%2Foauth%2Fcallback"
            "&response_type=code&scope=openid%20email%20profile%20https%3A%2F%2Fwww.googleapis.com"
            "%2Fauth%2Fgmail.send&access_type=offline&prompt=consent");
  // Shows where login_hint sits: the characters ~-._ stay as they are, an empty hint still adds an
  // empty parameter, and no hint puts prompt directly before state. With a proof, state and the
  // S256 challenge always end the URL.
  const struct {
    std::optional<std::string> hint;
    std::string part;
  } hints[] = {{"a b", "&login_hint=a%20b&state="},
               {"me@x.org", "&login_hint=me%40x.org&state="},
               {"\xD7\x90~-._", "&login_hint=%D7%90~-._&state="},
               {"", "&login_hint=&state="},
               {std::nullopt, "&prompt=consent&state="}};
  for (const auto& [hint, part] : hints) {
    const auto url = consent_url("https://a.test/auth", "id", "r", hint, SignInProof{"s/t", "c"});
    EXPECT_NE(url.find(part), std::string::npos) << url;
    EXPECT_TRUE(url.ends_with("&state=s%2Ft&code_challenge=c&code_challenge_method=S256")) << url;
  }
}

TEST(GoogleSignIn, TakesOnlyTheCallbackWithItsStateAndAnswersTheBrowserAfterTheExchange) {
  SignIn sign_in;
  sign_in.options = quick_options();
  const auto port = sign_in.options.port;
  std::vector<HttpsAnswer> seen;
  sign_in.browse = [&](const std::string& url) {
    const std::string state = query_value(url, "state");
    // A request on any other path gets 404 and does not end the wait.
    seen.push_back(get(port, "/favicon.ico"));
    // The right path and state sent with POST also gets 404, so only GET is accepted.
    seen.push_back(get(port, "/oauth/callback?code=abc&state=" + state, "POST"));
    // A missing or wrong state gets 200 with the error page, and the server keeps listening.
    seen.push_back(get(port, "/oauth/callback?code=abc"));
    seen.push_back(get(port, "/oauth/callback?code=abc&state=" + state + "x"));
    // This is the accepted request: the first code is taken and percent-decoded, and this browser
    // request receives the success page only after the exchange has run.
    seen.push_back(get(port, "/oauth/callback?code=4%2F0A&code=second&state=" + state));
  };
  const auto outcome = sign_in.run("me@x.org");

  ASSERT_TRUE(std::holds_alternative<GoogleAuthResult>(outcome)) << std::get<std::string>(outcome);
  EXPECT_EQ(std::get<GoogleAuthResult>(outcome).access_token, "token");
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].status, 404);
  EXPECT_EQ(seen[1].status, 404);
  for (int i : {2, 3}) {
    EXPECT_EQ(seen[i].status, 200) << i;
    EXPECT_NE(seen[i].body.find("שגיאה בהתחברות"), std::string::npos) << i;
  }
  EXPECT_NE(seen[4].body.find("התחברות הצליחה!"), std::string::npos);
  // The first code counts, decoded; the verifier is the one the challenge was made of.
  ASSERT_TRUE(sign_in.exchanged);
  EXPECT_EQ(sign_in.exchanged->first, "4/0A");
  EXPECT_EQ(s256_code_challenge(sign_in.exchanged->second),
            query_value(sign_in.url, "code_challenge"));
  EXPECT_EQ(query_value(sign_in.url, "login_hint"), "me%40x.org");
  EXPECT_EQ(query_value(sign_in.url, "state").size(), 43u);

  // The port is free again: a later sign-in binds it.
  SignIn later;
  later.options = sign_in.options;
  // A short deadline with a silent browser ends in kNoCodeText rather than a port error, which
  // shows the first run released the port.
  later.options.deadline = std::chrono::milliseconds(100);
  later.browse = [](const std::string&) {};
  EXPECT_EQ(std::get<std::string>(later.run()), kNoCodeText);
}

TEST(GoogleSignIn, ReadsTheCallbackQueryLeniently) {
  // "S" stands for this sign-in's state; a null code means the request is refused.
  struct Case {
    std::string query;
    std::optional<std::string> code;
  };
  // Parameters without "=" and empty pairs are skipped, and bad escapes in other parameters are
  // ignored. In code, invalid or incomplete escapes ("%2x", "%+", a lone "%") stay literal while
  // valid ones decode, and %FF yields an empty code. The first code wins and keys are
  // case-sensitive. A state that is missing, has no value or does not match exactly refuses the
  // request.
  const std::vector<Case> cases = {
      {"code=4%2F0A&authuser&prompt=consent&state=S", "4/0A"},
      {"authuser&&state=S&code=abc", "abc"},
      {"state=S&scope=%ZZ%E0&x=%&code=abc", "abc"},
      {"code=a%2x%+b%%41%20c&state=S", "a%2x%+b%A c"},
      {"code=%FF&state=S", ""},
      {"CODE=x&code=first&code=second&state=S&state=other", "first"},
      {"code=abc&authuser", std::nullopt},
      {"code=abc&state=S%ZZ", std::nullopt},
      {"code=abc&state", std::nullopt},
      {"code=abc&state=S&", "abc"},
  };
  for (const auto& c : cases) {
    SignIn sign_in;
    sign_in.options = quick_options();
    // With max_requests = 1, each case is decided by its single request: a refused one ends the
    // run with kNoCodeText instead of waiting for the deadline.
    sign_in.options.max_requests = 1;
    HttpsAnswer page;
    sign_in.browse = [&](const std::string& url) {
      std::string query = c.query;
      const auto at = query.find("=S");
      // Replaces only the first "=S" with the live state, keeping the "=" because at + 1 is the S;
      // "S%ZZ" therefore becomes the state plus "%ZZ" and no longer matches.
      if (at != std::string::npos) query.replace(at + 1, 1, query_value(url, "state"));
      // raw_get keeps malformed escapes such as %ZZ, which a client library would re-encode.
      page = raw_get(sign_in.options.port, "/oauth/callback?" + query);
    };
    const auto outcome = sign_in.run();
    // Refused callbacks also answer 200, with the error page.
    EXPECT_EQ(page.status, 200) << c.query << " " << page.body;
    if (c.code) {
      ASSERT_TRUE(sign_in.exchanged) << c.query;
      EXPECT_EQ(sign_in.exchanged->first, *c.code) << c.query;
      EXPECT_NE(page.body.find("התחברות הצליחה!"), std::string::npos) << c.query;
    } else {
      EXPECT_FALSE(sign_in.exchanged) << c.query;
      EXPECT_EQ(std::get<std::string>(outcome), kNoCodeText) << c.query;
      EXPECT_NE(page.body.find("שגיאה בהתחברות"), std::string::npos) << c.query;
    }
  }
}

TEST(GoogleSignIn, AConnectionTheBrowserLeavesIdleDoesNotHoldUpTheCallback) {
  SignIn sign_in;
  sign_in.options = quick_options();
  HttpsAnswer page;
  sign_in.browse = [&](const std::string& url) {
    // A browser's preconnect: opened first, never used.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(sign_in.options.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    page =
        raw_get(sign_in.options.port, "/oauth/callback?code=c&state=" + query_value(url, "state"));
    ::close(idle);
  };
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(std::holds_alternative<GoogleAuthResult>(sign_in.run()));
  // Finishing well under five seconds shows the server did not block on the idle connection.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_NE(page.body.find("התחברות הצליחה!"), std::string::npos);
}

TEST(GoogleSignIn, AFailedExchangeShowsTheErrorPageAndPassesItsText) {
  SignIn sign_in;
  sign_in.options = quick_options();
  // The exchange's failure text is passed through unchanged as the outcome.
  sign_in.exchange_answer = std::string("Token exchange failed: {\"error\":\"invalid_grant\"}");
  HttpsAnswer page;
  sign_in.browse = [&](const std::string& url) {
    // An empty code value still counts as a code and goes to the exchange.
    page = get(sign_in.options.port, "/oauth/callback?code=&state=" + query_value(url, "state"));
  };
  EXPECT_EQ(std::get<std::string>(sign_in.run()),
            "Token exchange failed: {\"error\":\"invalid_grant\"}");
  EXPECT_EQ(sign_in.exchanged->first, "");
  EXPECT_NE(page.body.find("שגיאה בהתחברות"), std::string::npos);
}

TEST(GoogleSignIn, EndsWithoutACode) {
  // Five requests without a code.
  SignIn many;
  many.options = quick_options();
  many.browse = [&](const std::string&) {
    // With these options, five refused callbacks are enough to end the run without a code.
    for (int i = 0; i < 5; ++i) get(many.options.port, "/oauth/callback?code=x&state=wrong");
  };
  EXPECT_EQ(std::get<std::string>(many.run()), kNoCodeText);
  EXPECT_FALSE(many.exchanged);

  // The deadline passes while the browser is silent.
  SignIn silent;
  silent.options = quick_options();
  silent.options.deadline = std::chrono::milliseconds(300);
  silent.browse = [](const std::string&) {};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(std::get<std::string>(silent.run()), kNoCodeText);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  // The browser cannot be opened.
  SignIn unopened;
  unopened.options = quick_options();
  unopened.open_error = "no handler";
  EXPECT_EQ(std::get<std::string>(unopened.run()), "Failed to open browser: no handler");
}

TEST(GoogleSignIn, ASecondSignInWhileOneWaitsFindsThePortBusy) {
  SignIn first;
  first.options = quick_options();
  std::promise<void> second_done;
  first.browse = [&](const std::string& url) {
    // The first browser waits until the second sign-in has finished, so the first run holds the
    // port the whole time.
    second_done.get_future().wait();
    get(first.options.port, "/oauth/callback?code=c&state=" + query_value(url, "state"));
  };
  auto waiting = std::async(std::launch::async, [&] { return first.run(); });
  while (!first.opened) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  SignIn second;
  second.options = first.options;
  second.browse = [](const std::string&) {};
  // A busy port ends the second run with kPortBusyText before any browser is opened.
  EXPECT_EQ(std::get<std::string>(second.run()), kPortBusyText);
  EXPECT_FALSE(second.opened);  // no browser was opened
  second_done.set_value();
  // Releasing the first browser lets its callback through, so the waiting run still succeeds.
  EXPECT_TRUE(std::holds_alternative<GoogleAuthResult>(waiting.get()));
}
