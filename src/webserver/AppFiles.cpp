#include "webserver/AppFiles.h"

#include <array>
#include <cctype>
#include <exception>
#include <utility>

#include "webserver/JsonApi.h"
#include "webserver/WebFiles.h"

namespace qd {

namespace {

constexpr std::string_view kAppRoot = "/app";

// The page's scripts, styles and pictures come from this service alone; nothing of another
// site may frame it or load its scripts.
constexpr std::string_view kSafetyHeaders =
    "X-Content-Type-Options: nosniff\r\n"
    "Content-Security-Policy: default-src 'self'; img-src 'self' data: blob:; "
    "style-src 'self' 'unsafe-inline'; connect-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'none'\r\n"
    "X-Frame-Options: DENY\r\n"
    "Cross-Origin-Resource-Policy: same-origin\r\n"
    "Referrer-Policy: no-referrer\r\n";

std::string_view reasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    default:
      return "Internal Server Error";
  }
}

std::string answer(int status, std::string_view type, const std::string& body, bool withBody,
                   std::string_view extraHeaders = {}) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reasonOf(status)) +
                    "\r\nContent-Type: " + std::string(type) +
                    "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nCache-Control: no-cache\r\nConnection: close\r\n";
  out += kSafetyHeaders;
  out += extraHeaders;
  out += "\r\n";
  if (withBody) out += body;
  return out;
}

std::string textAnswer(int status, const std::string& text, bool withBody,
                       std::string_view extraHeaders = {}) {
  return answer(status, "text/plain; charset=utf-8", text + "\n", withBody, extraHeaders);
}

std::string lowerExtension(std::string_view name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool isAppRequest(std::string_view request) {
  const size_t blank = request.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view target = request.substr(blank + 1);
  if (target.substr(0, kAppRoot.size()) != kAppRoot) return false;
  if (target.size() == kAppRoot.size()) return false;
  const char next = target[kAppRoot.size()];
  return next == '/' || next == ' ' || next == '?';
}

std::string_view contentTypeOf(std::string_view fileName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"txt", "text/plain; charset=utf-8"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"gif", "image/gif"},
      {"jpg", "image/jpeg"},
      {"ico", "image/x-icon"},
      {"webmanifest", "application/manifest+json"},
      {"woff2", "font/woff2"},
  }};
  const std::string ext = lowerExtension(fileName);
  for (const auto& [e, type] : kTypes)
    if (e == ext) return type;
  return "application/octet-stream";
}

std::string appResponse(const std::vector<std::filesystem::path>& webFolders,
                        const std::string& request) {
  const std::optional<HttpRequest> http = parseHttpRequest(request);
  if (!http) return textAnswer(400, "not an HTTP request line", true);
  const bool head = http->method == "HEAD";
  if (http->method != "GET" && !head)
    return textAnswer(405, "the page's files are read with GET", true, "Allow: GET, HEAD\r\n");
  // Relative links of the page resolve against /app/, not against /.
  if (http->path == kAppRoot) return textAnswer(301, "see /app/", !head, "Location: /app/\r\n");
  std::string name = http->path.substr(kAppRoot.size() + 1);
  // "/app//etc/passwd" names no file of the page, even if it would resolve inside the folder.
  if (!name.empty() &&
      (name.front() == '/' || name.rfind("%2f", 0) == 0 || name.rfind("%2F", 0) == 0))
    return textAnswer(400, "the path leaves the page's folder or names no file", !head);
  if (name.empty() || name.back() == '/') name += "index.html";
  const ServedFile file = findServedFile(webFolders, "app/" + name);
  if (file.result == FileLookup::Refused)
    return textAnswer(400, "the path leaves the page's folder or names no file", !head);
  if (file.result == FileLookup::Missing) return textAnswer(404, "no such file: " + name, !head);
  try {
    return answer(200, contentTypeOf(file.path.filename().string()), readWholeFile(file.path),
                  !head);
  } catch (const std::exception& e) {
    return textAnswer(500, e.what(), !head);
  }
}

}  // namespace qd
