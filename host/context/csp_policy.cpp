/*
 * Rewrites a policy string into a header. parse_policy splits it into directives, add_sources
 * appends the script and style hash sources, and compose_csp_header joins the result with "; " in
 * the policy's own directive order.
 */
#include "context/csp_policy.h"

#include <algorithm>

namespace tamrodel {

namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Directives are split on ';' and trimmed. Within one directive, words are split on single spaces,
// empty words are skipped, and the first word is the name. A repeated name keeps the first one's
// position but takes the later one's sources, so "a x; b y; a z" gives "a z; b y".
std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> directives;
  std::size_t start = 0;
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view part = trim(policy.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    Directive directive;
    std::size_t word_start = 0;
    bool first = true;
    while (word_start <= part.size()) {
      std::size_t word_end = part.find(' ', word_start);
      if (word_end == std::string_view::npos) word_end = part.size();
      std::string word(part.substr(word_start, word_end - word_start));
      word_start = word_end + 1;
      if (word.empty()) continue;
      if (first) {
        directive.name = word;
        first = false;
      } else {
        directive.sources.push_back(word);
      }
    }
    auto same = std::find_if(directives.begin(), directives.end(),
                             [&](const Directive& d) { return d.name == directive.name; });
    if (same != directives.end()) {
      *same = std::move(directive);  // a later directive of the same name replaces the earlier
    } else {
      directives.push_back(std::move(directive));
    }
  }
  return directives;
}

void add_sources(std::vector<Directive>& directives, const std::string& name,
                 const std::vector<std::string>& added) {
  // With no hashes the directive is left as it is, even if it is absent. Otherwise a missing
  // directive is appended at the end, 'self' is added once if not already listed, and then the
  // hashes follow. "script-src 'unsafe-inline'" with one script hash becomes "script-src
  // 'unsafe-inline' 'self'" plus the hash.
  if (added.empty()) return;
  auto it = std::find_if(directives.begin(), directives.end(),
                         [&](const Directive& d) { return d.name == name; });
  if (it == directives.end()) {
    directives.push_back({name, {}});
    it = directives.end() - 1;
  }
  if (std::find(it->sources.begin(), it->sources.end(), "'self'") == it->sources.end()) {
    it->sources.push_back("'self'");
  }
  it->sources.insert(it->sources.end(), added.begin(), added.end());
}

}  // namespace

std::string compose_csp_header(std::string_view policy, const std::vector<CspHashSource>& hashes) {
  auto directives = parse_policy(policy);
  std::vector<std::string> scripts, styles;
  // Any kind other than Script goes to style-src.
  for (const auto& hash : hashes) {
    (hash.kind == CspHashKind::Script ? scripts : styles).emplace_back(hash.text);
  }
  add_sources(directives, "script-src", scripts);
  add_sources(directives, "style-src", styles);
  std::string header;
  for (const auto& directive : directives) {
    if (!header.empty()) header += "; ";
    header += directive.name;
    for (const auto& source : directive.sources) header += " " + source;
  }
  return header;
}

}  // namespace tamrodel
