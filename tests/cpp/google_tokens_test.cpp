/*
 * Drives exchange_code_for_tokens and refresh_access_token against a loopback server that plays
 * both the token endpoint and the user-information endpoint. Each test checks the JSON of the
 * resulting GoogleAuthResult, whose six keys come out in a fixed order with null for anything
 * absent. It also reads back the raw requests the server saw. The exchange makes a form-encoded
 * POST for the tokens and then a Bearer request for the user information, while a refresh makes
 * only the POST. Failures come back as the string alternative of the outcome and are checked by
 * prefix.
 */
#include <gtest/gtest.h>

#include "loopback_http_server.h"
#include "mail/google_tokens.h"

using namespace tamrodel;
using tamrodel::testing::LoopbackHttpServer;
using tamrodel::testing::SeenRequest;

namespace {

// The space and the ampersand in the client values make the form encoding visible: they must
// arrive as %20 and %26 rather than split the body into extra fields.
const OAuthClient kClient{"client id", "client&secret"};

std::string json_answer(int status, const std::string& body) {
  // Only 200 gets the reason "OK" and every other status gets "Error"; response() fills in the
  // body length.
  return LoopbackHttpServer::response(status, status == 200 ? "OK" : "Error", body,
                                      "Content-Type: application/json\r\n");
}

// A token endpoint answering `token_body` and a user-information endpoint answering
// `userinfo_answer` (a whole raw response).
struct Google {
  explicit Google(std::string token_answer, std::string userinfo_answer = json_answer(200, "{}"))
      : server([token = std::move(token_answer),
                user = std::move(userinfo_answer)](const SeenRequest& request) {
          // Any path other than /token, including /userinfo, gets the user-information answer.
          return std::optional<std::string>(request.path == "/token" ? token : user);
        }) {}
  GoogleEndpoints endpoints() const {
    // Every URL points at the same loopback server, so only the path decides which answer comes
    // back.
    return {server.base() + "/auth", server.base() + "/token", server.base() + "/userinfo",
            server.base()};
  }
  LoopbackHttpServer server;
};

}  // namespace

TEST(GoogleTokens, AnswerTheSixKeysInOrder) {
  Google google(json_answer(200, R"({"access_token":"ya29.a","expires_in":3599})"),
                json_answer(200, R"({"email":"me@x.org","name":"אבי"})"));
  // The code holds a slash and a space so that its encoding can be checked in the sent body below.
  const auto outcome =
      exchange_code_for_tokens(google.endpoints(), kClient, "4/0A b", "http://r", "verifier");
  ASSERT_TRUE(std::holds_alternative<GoogleAuthResult>(outcome));
  // The refresh and ID tokens were not in the answer, so they print as null rather than being left
  // out.
  EXPECT_EQ(to_json(std::get<GoogleAuthResult>(outcome)).dump(),
            R"({"access_token":"ya29.a","refresh_token":null,"id_token":null,"expires_in":3599,)"
            R"("email":"me@x.org","name":"אבי"})");
  const auto seen = google.server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  // Fields go in the order code, client_id, client_secret, redirect_uri, grant_type,
  // code_verifier. A slash becomes %2F and a space %20, so "4/0A b" reads 4%2F0A%20b.
  EXPECT_EQ(seen[0].body,
            "code=4%2F0A%20b&client_id=client%20id&client_secret=client%26secret"
            "&redirect_uri=http%3A%2F%2Fr&grant_type=authorization_code&code_verifier=verifier");
  EXPECT_NE(seen[0].head.find("Content-Type: application/x-www-form-urlencoded"),
            std::string::npos);
  // The second request shows that the access token from the first answer is used for the
  // user-information call.
  EXPECT_NE(seen[1].head.find("Authorization: Bearer ya29.a"), std::string::npos);
}

TEST(GoogleTokens, ReadOnlyValuesOfTheirType) {
  // Each case pairs a token answer with a user-information answer. A value of the wrong type, or
  // an integer that does not fit, must read as null rather than fail the exchange.
  const struct {
    std::string token_body;
    std::string userinfo;
    std::string expected;
  } cases[] = {
      {R"({"access_token":"t","expires_in":3599.5,"refresh_token":7,"id_token":"i"})",
       json_answer(401, R"({"error":"unauthorized"})"),
       R"({"access_token":"t","refresh_token":null,"id_token":"i","expires_in":null,"email":null,"name":null})"},
      {R"({"access_token":"t","expires_in":"3599","refresh_token":"r"})",
       json_answer(200, "<html>"),
       R"({"access_token":"t","refresh_token":"r","id_token":null,"expires_in":null,"email":null,"name":null})"},
      {R"({"expires_in":-1})", json_answer(200, R"({"email":5,"name":"N"})"),
       R"({"access_token":"","refresh_token":null,"id_token":null,"expires_in":-1,"email":null,"name":"N"})"},
      {R"({"access_token":"t","expires_in":9223372036854775808})", json_answer(200, "{}"),
       R"({"access_token":"t","refresh_token":null,"id_token":null,"expires_in":null,"email":null,"name":null})"},
      {R"(["t"])", json_answer(200, "{}"),
       R"({"access_token":"","refresh_token":null,"id_token":null,"expires_in":null,"email":null,"name":null})"},
  };
  // In the cases, 3599.5 and "3599" are not integers, 9223372036854775808 is one above the largest
  // signed 64-bit value, and 7 is no string, so each turns into null while -1 is kept. A missing
  // access_token or a top-level array gives an empty access token. A 401 or non-JSON
  // user-information answer leaves email and name null, yet the exchange still succeeds.
  for (const auto& c : cases) {
    Google google(json_answer(200, c.token_body), c.userinfo);
    // No verifier is given here because only the reading of the answers is under test.
    const auto outcome = exchange_code_for_tokens(google.endpoints(), kClient, "c", "r", {});
    ASSERT_TRUE(std::holds_alternative<GoogleAuthResult>(outcome)) << c.token_body;
    EXPECT_EQ(to_json(std::get<GoogleAuthResult>(outcome)).dump(), c.expected);
  }
}

TEST(GoogleTokens, RefreshAnswers) {
  // The revoked case expects the server's error body to appear verbatim after the prefix.
  const std::string kGrant = R"({"error":"invalid_grant","error_description":"Bad Request"})";
  const struct {
    std::string name;
    std::optional<std::string> answer;  // none: nothing listens
    std::string expected;               // the result's JSON, or the failure text
  } cases[] = {
      {"good", json_answer(200, R"({"access_token":"new","expires_in":3599,"refresh_token":"x"})"),
       R"({"access_token":"new","refresh_token":"old-refresh","id_token":null,"expires_in":3599,"email":null,"name":null})"},
      {"server error", json_answer(500, "backend error"), "Token refresh failed: backend error"},
      {"revoked", json_answer(400, kGrant), "Token refresh failed: " + kGrant},
      {"not JSON", json_answer(200, R"({"access_token":"ya29.secret)"),
       "Failed to parse token response: not JSON (syntax error at byte "},
      {"network down", std::nullopt, "Token refresh failed: error sending request for url "},
  };
  // A result is compared in full, but a failure only by prefix, because the parser and network
  // texts go on with varying details.
  for (const auto& c : cases) {
    // Default endpoints are enough for the network-down case, since a refresh only uses token_url.
    GoogleEndpoints endpoints;
    std::optional<Google> google;
    if (c.answer) {
      google.emplace(*c.answer);
      endpoints = google->endpoints();
    } else {
      endpoints.token_url = "http://127.0.0.1:9/token";  // discard port: refused
    }
    const auto outcome = refresh_access_token(endpoints, kClient, "old-refresh");
    if (const auto* result = std::get_if<GoogleAuthResult>(&outcome)) {
      // On success, the refresh token in the result is the one passed in, "old-refresh", not the
      // "x" the server answered.
      EXPECT_EQ(to_json(*result).dump(), c.expected) << c.name;
    } else {
      const auto& text = std::get<std::string>(outcome);
      EXPECT_TRUE(text.starts_with(c.expected)) << c.name << ": " << text;
      // The failure text must not echo the token from a half-read body.
      EXPECT_EQ(text.find("ya29"), std::string::npos) << text;
    }
    if (google) {
      ASSERT_EQ(google->server.seen().size(), 1u) << c.name;  // no user-information request
      // The refresh body lists refresh_token, client_id, client_secret and grant_type, encoded the
      // same way as in the exchange.
      EXPECT_EQ(google->server.seen()[0].body,
                "refresh_token=old-refresh&client_id=client%20id&client_secret=client%26secret"
                "&grant_type=refresh_token");
    }
  }
}
