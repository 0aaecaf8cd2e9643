/*
 * Exercises HttpPlugin's fetch commands through a permission table whose scope is the loopback
 * server's /api path. A page first calls "fetch" to get a resource id, then "fetch_send" with it
 * to get the status, the headers and a body id, then "fetch_read_body" to get the Base64 body.
 * "fetch_cancel" and page_loading end requests at these steps. The route function gives each test
 * path its own behaviour: plain answers, redirects inside and outside the scope, silence, slow or
 * stalled bodies and an oversize body. Short limits let timeouts and the size cap act within the
 * tests' waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <chrono>
#include <future>
#include <thread>

#include "access/permission_authority.h"
#include "loopback_http_server.h"
#include "plugins/http/http_plugin.h"
#include "util/base64.h"
#include "util/sha256.h"

using namespace tamrodel;
using tamrodel::testing::LoopbackHttpServer;
using tamrodel::testing::SeenRequest;

namespace {

// Short limits, so that the tests see them act.
const HttpLimits kTestLimits{std::chrono::seconds(1), std::chrono::seconds(30), 64 * 1024};

// The query string is cut off before matching, so "/api/echo?action=x" is served as /api/echo. The
// port is passed in so that an absolute URL on the same server can be built.
std::optional<std::string> route(const SeenRequest& seen, int port) {
  SeenRequest request = seen;
  request.path = request.path.substr(0, request.path.find('?'));
  const std::string outside = "http://localhost:" + std::to_string(port) + "/api/outside";
  if (request.path == "/api/ok") {
    return LoopbackHttpServer::response(200, "OK", "hello", "X-Test: yes\r\n");
  }
  if (request.path == "/api/echo") {
    return LoopbackHttpServer::response(201, "Created", request.method + " " + request.body);
  }
  if (request.path == "/api/redirect-in") {
    return LoopbackHttpServer::response(302, "Found", "", "Location: /api/ok?from=redirect\r\n");
  }
  if (request.path == "/api/redirect-out") {
    return LoopbackHttpServer::response(302, "Found", "", "Location: " + outside + "\r\n");
  }
  if (request.path == "/api/loop") {
    return LoopbackHttpServer::response(302, "Found", "", "Location: /api/loop\r\n");
  }
  // Returning nothing keeps the connection open with no reply.
  if (request.path == "/api/stall") return std::nullopt;
  if (request.path == "/api/head") return LoopbackHttpServer::response(200, "OK", request.head);
  // The head promises ten bytes. "hello" plus "world" fill them after an 800 ms pause, while "abc"
  // leaves seven bytes missing for a minute.
  const std::string ten_bytes_head =
      "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n";
  if (request.path == "/api/slow-body") {
    return ten_bytes_head + "hello" + LoopbackHttpServer::pause(800) + "world";
  }
  if (request.path == "/api/stalled-body") {
    return ten_bytes_head + "abc" + LoopbackHttpServer::pause(60000);
  }
  if (request.path == "/api/big") {
    // One byte over max_body_bytes, that is 65537 bytes.
    return LoopbackHttpServer::response(200, "OK",
                                        std::string(kTestLimits.max_body_bytes + 1, 'x'));
  }
  return LoopbackHttpServer::response(404, "Not Found", "");
}

class HttpPluginTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. So server_ exists and has its port before authority_
  // reads base(), and plugin_ is built before the body hands it the authority by pointer.
  HttpPluginTest()
      : server_([this](const SeenRequest& r) { return route(r, server_.port()); }),
        authority_(make_authority(server_.base() + "/api")) {
    plugin_.set_permissions(&authority_);
  }

  // The vendor string becomes the scope the table grants, here the server's /api prefix.
  static PermissionAuthority make_authority(const std::string& vendor) {
    auto manifests = build_permission_manifests();
    auto table = build_permission_table(manifests, vendor);
    return PermissionAuthority(std::move(table), std::move(manifests));
  }

  std::future<InvokeResult> call_async(const std::string& command, Json args,
                                       std::vector<std::uint64_t> scope_keys = {}) {
    // The promise is shared so that the callback, which may run on another thread after this
    // returns, keeps it alive.
    auto promise = std::make_shared<std::promise<InvokeResult>>();
    InvokeRequest request{"plugin:http|" + command, std::move(args), false, "tamrodel://localhost",
                          "main"};
    request.scope_keys = std::move(scope_keys);
    // A true return only means the command was taken; the answer still arrives through the
    // callback.
    EXPECT_TRUE(plugin_.handle(command, request,
                               [promise](InvokeResult r) { promise->set_value(std::move(r)); }));
    return promise->get_future();
  }
  InvokeResult call(const std::string& command, Json args, std::vector<std::uint64_t> keys = {}) {
    auto future = call_async(command, std::move(args), std::move(keys));
    // Ten seconds bounds every call, so a hung command fails the test instead of blocking it.
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
  }
  // fetch with the scope the permission table gives the page's fetch.
  InvokeResult fetch(Json config) {
    return call("fetch", {{"clientConfig", std::move(config)}}, {1});
  }
  InvokeResult fetch_url(const std::string& url) {
    // A full clientConfig with no headers and a null body.
    return fetch({{"method", "GET"}, {"url", url}, {"headers", Json::array()}, {"data", nullptr}});
  }
  InvokeResult send(const InvokeResult& fetched) {
    EXPECT_TRUE(fetched.ok) << fetched.error;
    // The value of fetch is the resource id that fetch_send takes as rid.
    return call("fetch_send", {{"rid", fetched.value}});
  }

  LoopbackHttpServer server_;
  PermissionAuthority authority_;
  HttpPlugin plugin_{kTestLimits};
};

}  // namespace

TEST_F(HttpPluginTest, FetchesInScopeAndReadsTheBody) {
  const auto response = send(fetch_url(server_.base() + "/api/ok"));
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.value["status"], 200);
  EXPECT_EQ(response.value["statusText"], "OK");
  EXPECT_EQ(response.value["url"], server_.base() + "/api/ok");
  EXPECT_TRUE(response.value["headers"].is_array());
  bool found = false;
  // Headers come back as [name, value] pairs, so the test searches for the pair rather than
  // looking up a name.
  for (const auto& header : response.value["headers"]) {
    found = found || (header[0] == "X-Test" && header[1] == "yes");
  }
  EXPECT_TRUE(found) << response.value["headers"].dump();
  // The send answer carries its own rid for the body, which fetch_read_body reads.
  const auto body = call("fetch_read_body", {{"rid", response.value["rid"]}});
  ASSERT_TRUE(body.ok) << body.error;
  EXPECT_EQ(base64_decode(body.value["data"].get<std::string>()), "hello");

  const auto posted = send(fetch({{"method", "POST"},
                                  {"url", server_.base() + "/api/echo?action=x"},
                                  {"headers", Json::array({Json::array({"X-A", "1"})})},
                                  {"data", base64_encode("{\"a\":1}")}}));
  ASSERT_TRUE(posted.ok) << posted.error;
  EXPECT_EQ(posted.value["status"], 201);
  const auto echoed = call("fetch_read_body", {{"rid", posted.value["rid"]}});
  EXPECT_EQ(base64_decode(echoed.value["data"].get<std::string>()), "POST {\"a\":1}");
  // The header set by the page reaches the server as written.
  EXPECT_NE(server_.seen().back().head.find("X-A: 1"), std::string::npos);
}

TEST_F(HttpPluginTest, RefusesAddressesOutsideTheScopeBeforeAnyRequest) {
  const std::string port = std::to_string(server_.port());
  // These URLs fail on host name, port, scheme, scheme and syntax in turn, and each error echoes
  // the URL as given.
  for (const std::string& url : std::vector<std::string>{
           "http://localhost:" + port + "/api/ok", "http://127.0.0.1:1/api/ok",
           "https://127.0.0.1:" + port + "/api/ok", "file:///etc/passwd", "not a url"}) {
    const auto refused = fetch_url(url);
    EXPECT_FALSE(refused.ok) << url;
    EXPECT_EQ(refused.error, "url not allowed on the configured scope: " + url);
  }
  // Without the grant's scope key the command scope is empty: nothing is allowed.
  const auto unscoped = call("fetch", {{"clientConfig", {{"url", server_.base() + "/api/ok"}}}});
  EXPECT_EQ(unscoped.error,
            "url not allowed on the configured scope: " + server_.base() + "/api/ok");
  // Nothing reached the server, so every refusal above happened before any connection.
  EXPECT_TRUE(server_.seen().empty());

  // A wrongly typed field is reported as such even when the url is missing too.
  const std::string invalid = "invalid args `clientConfig` for command `plugin:http|fetch`: ";
  const std::vector<std::pair<Json, std::string>> records = {
      {{{"headers", 5}}, "invalid type: integer `5`, expected a sequence"},
      {{{"url", nullptr}}, "invalid type: null, expected a string"},
      {{{"method", "GET"}}, "missing field `url`"},
  };
  for (const auto& [config, why] : records) EXPECT_EQ(fetch(config).error, invalid + why);

  // A header value holding CR LF is refused rather than sent on as a second header.
  const auto bad_header =
      fetch({{"url", server_.base() + "/api/ok"},
             {"headers", Json::array({Json::array({"X", "a\r\nInjected: 1"})})}});
  EXPECT_FALSE(bad_header.ok);

  // A body is sent only when it is exactly Base64.
  for (const char* data : {"not base64!", "QQ", "QQ=A", "QQ==QQ==", "Q Q=="}) {
    EXPECT_EQ(fetch({{"url", server_.base() + "/api/ok"}, {"data", data}}).error,
              "invalid args `clientConfig` for command `plugin:http|fetch`: data is not Base64")
        << data;
  }
  // A well-formed padded value passes the same check.
  EXPECT_TRUE(fetch({{"url", server_.base() + "/api/ok"}, {"data", "16nXnNeV150="}}).ok);
}

TEST_F(HttpPluginTest, ChecksEveryRedirectAgainstTheScope) {
  const auto followed = send(fetch_url(server_.base() + "/api/redirect-in"));
  ASSERT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.value["status"], 200);
  // A relative Location is resolved against the request URL, and the final URL is reported with
  // its query.
  EXPECT_EQ(followed.value["url"], server_.base() + "/api/ok?from=redirect");

  const auto outside = "http://localhost:" + std::to_string(server_.port()) + "/api/outside";
  const auto refused = send(fetch_url(server_.base() + "/api/redirect-out"));
  EXPECT_FALSE(refused.ok);
  // The error names the redirect target, and the loop below shows that target was never requested.
  // The scope check therefore comes before the redirect is followed.
  EXPECT_EQ(refused.error, "url not allowed on the configured scope: " + outside);
  for (const auto& seen : server_.seen()) EXPECT_NE(seen.path, "/api/outside");

  const auto unfollowed =
      send(fetch({{"url", server_.base() + "/api/redirect-out"}, {"maxRedirections", 0}}));
  ASSERT_TRUE(unfollowed.ok) << unfollowed.error;
  EXPECT_EQ(unfollowed.value["status"], 302);

  // The server redirects /api/loop to itself without end, and a limit of 3 turns that into an
  // error.
  const auto looping = send(fetch({{"url", server_.base() + "/api/loop"}, {"maxRedirections", 3}}));
  EXPECT_FALSE(looping.ok);
  EXPECT_NE(looping.error.find("too many redirects"), std::string::npos);
}

TEST_F(HttpPluginTest, CancelEndsAPendingSend) {
  const auto fetched = fetch_url(server_.base() + "/api/stall");
  ASSERT_TRUE(fetched.ok);
  auto pending = call_async("fetch_send", {{"rid", fetched.value}});
  // The silent server keeps the send pending, and the 200 ms timeout shows it has not ended on its
  // own.
  EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_TRUE(call("fetch_cancel", {{"rid", fetched.value}}).ok);
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(pending.get().error, "Request canceled");

  // Canceled before it was sent.
  const auto early = fetch_url(server_.base() + "/api/ok");
  // Cancelling a resource that was fetched but not yet sent makes its later send fail with the
  // same text.
  call("fetch_cancel", {{"rid", early.value}});
  EXPECT_EQ(send(early).error, "Request canceled");
}

TEST_F(HttpPluginTest, ConnectTimeOutEndsTheRequest) {
  // A listener whose accept queue is full: further connection attempts get no answer.
  LoopbackHttpServer unused([](const SeenRequest&) { return std::nullopt; });
  // With a listen backlog of 0, the four non-blocking connections below are never accepted and
  // fill the queue. The plugin's own attempt therefore stalls in the connect phase.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(filler);
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  PermissionAuthority authority = make_authority(base + "/api");
  // The plugin keeps the authority by pointer, so this local one must be swapped back out at the
  // end, before it is destroyed.
  plugin_.set_permissions(&authority);
  const auto started = std::chrono::steady_clock::now();
  // A connectTimeout of 300 checked against a five-second bound shows that this option, not a
  // longer default, ended the attempt.
  const auto result = send(fetch({{"url", base + "/api/x"}, {"connectTimeout", 300}}));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(result.ok);
  // libcurl words it "Timeout was reached" or "Connection timeout after N ms" by phase.
  std::string lowered = result.error;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_NE(lowered.find("timeout"), std::string::npos) << result.error;
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  for (int fd : fillers) ::close(fd);
  ::close(listener);
  plugin_.set_permissions(&authority_);
}

TEST_F(HttpPluginTest, SendAnswersWithTheHeadAndTheBodyFollows) {
  const auto started = std::chrono::steady_clock::now();
  const auto head = send(fetch_url(server_.base() + "/api/slow-body"));
  ASSERT_TRUE(head.ok) << head.error;
  // The head arrives before the 800 ms pause ends, so fetch_send does not wait for the body.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(700));
  EXPECT_EQ(head.value["status"], 200);
  const auto body = call("fetch_read_body", {{"rid", head.value["rid"]}});
  ASSERT_TRUE(body.ok) << body.error;
  EXPECT_EQ(base64_decode(body.value["data"].get<std::string>()), "helloworld");
  // The read waits for the second half, so at least the whole pause has passed by now.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(800));
}

TEST_F(HttpPluginTest, BodiesThatStallOrGrowTooLargeFail) {
  struct Case {
    std::string path;
    std::string error_part;
  };
  const std::vector<Case> cases = {
      {"/api/stalled-body", "Operation too slow"},
      {"/api/big", "the body is larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    const auto head = send(fetch_url(server_.base() + c.path));
    ASSERT_TRUE(head.ok) << c.path << head.error;
    const auto body = call("fetch_read_body", {{"rid", head.value["rid"]}});
    EXPECT_FALSE(body.ok) << c.path;
    EXPECT_NE(body.error.find(c.error_part), std::string::npos) << c.path << ": " << body.error;
  }
  // Resources are released asynchronously after a failure. The count is polled for up to two
  // seconds (100 × 20 ms) before it must be zero.
  for (int i = 0; i < 100 && plugin_.open_resources() != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(plugin_.open_resources(), 0u);
}

TEST_F(HttpPluginTest, AReloadLeavesNoRequestOrBodyBehind) {
  const auto head = send(fetch_url(server_.base() + "/api/stalled-body"));
  ASSERT_TRUE(head.ok) << head.error;
  // The read waits on a body that stalls after three bytes, and a second resource is fetched but
  // never sent.
  auto waiting = call_async("fetch_read_body", {{"rid", head.value["rid"]}});
  const auto unsent = fetch_url(server_.base() + "/api/ok");
  ASSERT_TRUE(unsent.ok);
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);

  // page_loading must end the waiting read with "Request canceled" and drop both the sent
  // request's body and the unsent resource.
  plugin_.page_loading();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(waiting.get().error, "Request canceled");
  for (int i = 0; i < 100 && plugin_.open_resources() != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(plugin_.open_resources(), 0u);
  // Both ids are gone after the reload, so reading or sending them fails.
  EXPECT_FALSE(call("fetch_read_body", {{"rid", head.value["rid"]}}).ok);
  EXPECT_FALSE(send(unsent).ok);
}

TEST_F(HttpPluginTest, StalledRequestsDoNotHoldUpOthers) {
  std::vector<std::future<InvokeResult>> stalled;
  // Eight silent requests are in flight at once, while an ordinary one must still be answered.
  for (int i = 0; i < 8; ++i) {
    const auto fetched = fetch_url(server_.base() + "/api/stall");
    ASSERT_TRUE(fetched.ok);
    stalled.push_back(call_async("fetch_send", {{"rid", fetched.value}}));
  }
  const auto head = send(fetch_url(server_.base() + "/api/ok"));
  ASSERT_TRUE(head.ok) << head.error;
  EXPECT_EQ(head.value["status"], 200);
  // The low-speed limit ends the stalled ones even though nobody cancels them.
  for (auto& pending : stalled) {
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(pending.get().error.find("Operation too slow"), std::string::npos);
  }
}

TEST_F(HttpPluginTest, ARequestCarriesOnlyTheHeadersThePageSet) {
  // A POST with no headers and no data, to which the plugin must add no Content-Type of its own.
  const auto plain = send(fetch({{"method", "POST"}, {"url", server_.base() + "/api/head"}}));
  ASSERT_TRUE(plain.ok) << plain.error;
  call("fetch_read_body", {{"rid", plain.value["rid"]}});
  const std::string head = server_.seen().back().head;
  EXPECT_EQ(head.find("Content-Type"), std::string::npos) << head;

  const auto typed =
      send(fetch({{"method", "POST"},
                  {"url", server_.base() + "/api/head"},
                  {"headers", Json::array({Json::array({"Content-Type", "application/json"})})},
                  {"data", base64_encode("{}")}}));
  ASSERT_TRUE(typed.ok) << typed.error;
  // When the page sets Content-Type, the header arrives unchanged.
  EXPECT_NE(server_.seen().back().head.find("Content-Type: application/json"), std::string::npos);
}
