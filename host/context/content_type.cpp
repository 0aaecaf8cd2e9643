/*
 * Chooses a Content-Type for served bytes. content_type_for first tries sniff_content_type on the
 * body, which matches a fixed list of leading-byte signatures, then RIFF and ftyp containers, then
 * an HTML tag near the start. If nothing is found, or the path ends in .svg, the path's extension
 * is looked up, and text/html is the final fallback.
 */
#include "context/content_type.h"

#include <array>
#include <cctype>

namespace tamrodel {

namespace {

bool starts_with(std::string_view body, std::string_view prefix) {
  return body.substr(0, prefix.size()) == prefix;
}

// The prefix must already be upper case, since only the body's bytes are upper-cased before
// comparing.
bool starts_with_ignoring_case(std::string_view body, std::string_view prefix) {
  if (body.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(body[i])) != prefix[i]) return false;
  }
  return true;
}

// Leading whitespace is skipped, and a tag counts only if the next character is a space or '>'.
// "<body>" fails "<B" because the next character is 'O', but it matches "<BODY". A body that ends
// right after the tag is not taken as HTML.
bool is_html_start(std::string_view body) {
  while (!body.empty() && (body.front() == ' ' || body.front() == '\t' || body.front() == '\n' ||
                           body.front() == '\r' || body.front() == '\f')) {
    body.remove_prefix(1);
  }
  static constexpr std::array<std::string_view, 17> kTags = {"<!DOCTYPE HTML",
                                                             "<HTML",
                                                             "<HEAD",
                                                             "<SCRIPT",
                                                             "<IFRAME",
                                                             "<H1",
                                                             "<DIV",
                                                             "<FONT",
                                                             "<TABLE",
                                                             "<A",
                                                             "<STYLE",
                                                             "<TITLE",
                                                             "<B",
                                                             "<BODY",
                                                             "<BR",
                                                             "<P",
                                                             "<!--"};
  for (auto tag : kTags) {
    if (!starts_with_ignoring_case(body, tag)) continue;
    if (body.size() > tag.size() && (body[tag.size()] == ' ' || body[tag.size()] == '>')) {
      return true;
    }
  }
  return false;
}

struct Signature {
  std::string_view magic;
  std::string_view type;
};

}  // namespace

std::optional<std::string> sniff_content_type(std::string_view body) {
  using namespace std::literals;
  static const Signature kSignatures[] = {
      {"\x89PNG\r\n\x1A\n"sv, "image/png"},
      {"\xFF\xD8\xFF"sv, "image/jpeg"},
      {"GIF87a"sv, "image/gif"},
      {"GIF89a"sv, "image/gif"},
      {"BM"sv, "image/bmp"},
      {"\x00\x00\x01\x00"sv, "image/x-icon"},
      {"%PDF-"sv, "application/pdf"},
      {"wOFF"sv, "font/woff"},
      {"wOF2"sv, "font/woff2"},
      {"\x00\x01\x00\x00\x00"sv, "font/ttf"},
      {"OTTO"sv, "font/otf"},
      {"ID3"sv, "audio/mpeg"},
      {"OggS"sv, "audio/ogg"},
      {"fLaC"sv, "audio/flac"},
      {"\x1A\x45\xDF\xA3"sv, "video/webm"},
      {"PK\x03\x04"sv, "application/zip"},
      {"\x1F\x8B\x08"sv, "application/gzip"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "application/x-ole-storage"},
      {"<?xml"sv, "text/xml"},
  };
  // The first matching signature wins, so these are tried before the RIFF, ftyp and HTML checks. A
  // body starting with an XML prolog is reported as text/xml, not text/html.
  for (const auto& signature : kSignatures) {
    if (starts_with(body, signature.magic)) return std::string(signature.type);
  }
  // RIFF files name their form at offset 8, so at least 12 bytes are required before reading it.
  if (body.size() >= 12 && starts_with(body, "RIFF")) {
    if (body.substr(8, 4) == "WEBP") return "image/webp";
    if (body.substr(8, 4) == "WAVE") return "audio/wav";
    if (body.substr(8, 4) == "AVI ") return "video/x-msvideo";
  }
  // Any body with ftyp at offset 4 is reported as video/mp4, whatever follows it.
  if (body.size() >= 12 && body.substr(4, 4) == "ftyp") return "video/mp4";
  if (is_html_start(body)) return "text/html";
  return std::nullopt;
}

std::string content_type_for(std::string_view path, std::string_view body) {
  // SVG paths skip sniffing, because an SVG starting with <?xml would otherwise be typed text/xml.
  const bool svg = path.size() >= 4 && path.substr(path.size() - 4) == ".svg";
  if (!svg) {
    if (auto sniffed = sniff_content_type(body); sniffed && *sniffed != "text/plain") {
      return *sniffed;
    }
  }
  const auto dot = path.rfind('.');
  // Without a dot, the whole path is compared as the extension, so "LICENSE" matches nothing and
  // falls back to text/html. Matching is case-sensitive, so "CSS" also falls back.
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  static const Signature kByExtension[] = {
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  };
  for (const auto& entry : kByExtension) {
    if (entry.magic == extension) return std::string(entry.type);
  }
  return "text/html";
}

}  // namespace tamrodel
