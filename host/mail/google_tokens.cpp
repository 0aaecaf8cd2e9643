/*
 * Talks to the token endpoint. The exchange and the refresh both post a form through post_form and
 * turn the reply into JSON or a failure text with token_answer. They then pick fields with
 * text_under and whole_number_under, and the exchange also asks the user-information endpoint for
 * the email and name. to_json and configured_oauth_client shape a result and the client for
 * callers.
 */
#include "mail/google_tokens.h"

#include <limits>
#include <utility>
#include <vector>

#include "mail/consent_url.h"
#include "mail/https_call.h"

namespace tamrodel {

namespace {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string form_body(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    // Names and values are both percent-encoded, so "a b" becomes "a%20b", and an "&" or "="
    // inside a value cannot split a field.
    body += percent_encode(name) + "=" + percent_encode(value);
  }
  return body;
}

std::variant<HttpsAnswer, std::string> post_form(const std::string& url, const FormFields& fields) {
  HttpsCall call;
  call.method = "POST";
  call.url = url;
  call.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                  {"Accept", "application/json"}};
  call.body = form_body(fields);
  return perform_https_call(call);
}

std::optional<std::string> text_under(const Json& answer, const char* key) {
  if (!answer.is_object()) return std::nullopt;
  const auto it = answer.find(key);
  // A missing key or a value that is not a string, such as a number, gives nothing rather than a
  // converted text.
  if (it == answer.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::int64_t> whole_number_under(const Json& answer, const char* key) {
  if (!answer.is_object()) return std::nullopt;
  const auto it = answer.find(key);
  if (it == answer.end()) return std::nullopt;
  // An unsigned value above the int64 maximum gives nothing instead of wrapping. A floating value
  // such as 3599.5 also gives nothing, while 3599 gives 3599.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return std::nullopt;
}

// The parser's position, never its excerpt of the text: a broken answer may still hold a token.
std::string parse_failure(const Json::parse_error& error) {
  return "Failed to parse token response: not JSON (syntax error at byte " +
         std::to_string(error.byte) + ")";
}

// The token endpoint's answer read as JSON, or the failure text.
std::variant<Json, std::string> token_answer(std::variant<HttpsAnswer, std::string> reply,
                                             const std::string& prefix) {
  // Transport failures and non-2xx statuses both become the prefix plus the error or the response
  // body. A 2xx body that is not JSON gives the parse failure text, which has no prefix.
  if (auto* error = std::get_if<std::string>(&reply)) return prefix + *error;
  const auto& answer = std::get<HttpsAnswer>(reply);
  if (answer.status < 200 || answer.status > 299) return prefix + answer.body;
  try {
    return Json::parse(answer.body);
  } catch (const Json::parse_error& error) {
    return parse_failure(error);
  }
}

}  // namespace

Json to_json(const GoogleAuthResult& result) {
  const auto text_or_null = [](const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
  };
  // expires_in is written as a number when present; every other optional field becomes JSON null
  // when absent, so every key is always written.
  Json json = Json::object();
  json["access_token"] = result.access_token;
  json["refresh_token"] = text_or_null(result.refresh_token);
  json["id_token"] = text_or_null(result.id_token);
  json["expires_in"] = result.expires_in ? Json(*result.expires_in) : Json(nullptr);
  json["email"] = text_or_null(result.email);
  json["name"] = text_or_null(result.name);
  return json;
}

std::variant<OAuthClient, std::string> configured_oauth_client() {
  // The identifier is checked first, so with neither variable set the answer is the identifier's
  // text.
  if (!oauth_client_id()) return std::string(kNoClientIdText);
  if (!oauth_client_secret()) return std::string(kNoClientSecretText);
  return OAuthClient{*oauth_client_id(), *oauth_client_secret()};
}

GoogleAuthOutcome exchange_code_for_tokens(const GoogleEndpoints& endpoints,
                                           const OAuthClient& client, const std::string& code,
                                           const std::string& redirect_uri,
                                           const std::optional<std::string>& code_verifier) {
  FormFields fields = {{"code", code},
                       {"client_id", client.id},
                       {"client_secret", client.secret},
                       {"redirect_uri", redirect_uri},
                       {"grant_type", "authorization_code"}};
  // The PKCE verifier field is added only when one is given.
  if (code_verifier) fields.emplace_back("code_verifier", *code_verifier);
  auto answer = token_answer(post_form(endpoints.token_url, fields), "Token exchange failed: ");
  if (auto* error = std::get_if<std::string>(&answer)) return *error;
  const Json& tokens = std::get<Json>(answer);

  GoogleAuthResult result;
  // A 2xx answer without a string access_token still succeeds, with an empty token.
  result.access_token = text_under(tokens, "access_token").value_or("");
  result.refresh_token = text_under(tokens, "refresh_token");
  result.id_token = text_under(tokens, "id_token");
  result.expires_in = whole_number_under(tokens, "expires_in");

  // Who signed in: any failure here leaves the address and name empty.
  HttpsCall lookup;
  // The status is not checked: whatever body arrives is parsed without exceptions, and only string
  // "email" and "name" fields are taken.
  lookup.url = endpoints.userinfo_url;
  lookup.headers = {{"Authorization", "Bearer " + result.access_token}};
  const auto user = perform_https_call(lookup);
  if (const auto* reply = std::get_if<HttpsAnswer>(&user)) {
    const Json info = Json::parse(reply->body, nullptr, /*allow_exceptions=*/false);
    if (!info.is_discarded()) {
      result.email = text_under(info, "email");
      result.name = text_under(info, "name");
    }
  }
  return result;
}

GoogleAuthOutcome refresh_access_token(const GoogleEndpoints& endpoints, const OAuthClient& client,
                                       const std::string& refresh_token) {
  const FormFields fields = {{"refresh_token", refresh_token},
                             {"client_id", client.id},
                             {"client_secret", client.secret},
                             {"grant_type", "refresh_token"}};
  auto answer = token_answer(post_form(endpoints.token_url, fields), "Token refresh failed: ");
  if (auto* error = std::get_if<std::string>(&answer)) return *error;
  const Json& tokens = std::get<Json>(answer);
  GoogleAuthResult result;
  result.access_token = text_under(tokens, "access_token").value_or("");
  // The refresh token passed in is kept in the result; any refresh_token in the answer is not
  // read.
  result.refresh_token = refresh_token;
  result.id_token = text_under(tokens, "id_token");
  result.expires_in = whole_number_under(tokens, "expires_in");
  return result;
}

}  // namespace tamrodel
