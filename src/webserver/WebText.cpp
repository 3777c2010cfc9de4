#include "webserver/WebText.h"

#include <cctype>
#include <cstring>

namespace qd {

namespace {

constexpr std::string_view kStatusLine = "HTTP/1.0 200 OK\r\n";
constexpr std::string_view kLastModified = "Last-Modified: Mon, 15 Jan 2004 11:11:11 GMT\r\n";
constexpr std::string_view kFacePagePrefix = "?m=";
constexpr size_t kFacePageLength = 63;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Where facelet n (0..8, row by row) of a face group sits on the page.
struct Place {
  int top;
  int left;
};

Place placeOf(int group, int n) {
  const int row = n / 3;
  const int col = n % 3;
  switch (group) {
    case 0:
      return {140 + 20 * row, 140 + 30 * col - 20 * row};
    case 1:
      return {182 + 30 * row - 20 * col, 190 + 20 * col};
    case 2:
      return {200 + 30 * row, 100 + 30 * col};
    case 3:
      return {290 + 30 * row, 100 + 30 * col};
    case 4:
      return {200 + 30 * row, 10 + 30 * col};
    default:
      return {140 + 30 * row, 250 + 30 * col};
  }
}

std::string_view shapeText(int group) {
  if (group == 0) return "1.gif\" width=\"51\" height=\"20\" style=\"position:absolute; top:";
  if (group == 1) return "2.gif\" width=\"20\" height=\"49\" style=\"position:absolute; top:";
  return "3.gif\" width=\"31\" height=\"31\" style=\"position:absolute; top:";
}

}  // namespace

int faceOfRequestLetter(char c) {
  switch (c) {
    case 'u':
    case 'U':
      return 0;
    case 'r':
    case 'R':
      return 1;
    case 'f':
    case 'F':
      return 2;
    case 'd':
    case 'D':
      return 3;
    case 'l':
    case 'L':
      return 4;
    case 'b':
    case 'B':
      return 5;
    default:
      return -1;
  }
}

std::string_view webCommandName(WebCommand command) {
  switch (command) {
    case WebCommand::Refuse:
      return "refused";
    case WebCommand::File:
      return "file";
    case WebCommand::FacePage:
      return "face-page";
    case WebCommand::GetLast:
      return "get-last";
    case WebCommand::Status:
      return "status";
    case WebCommand::Connect:
      return "connect";
    case WebCommand::Clear:
      return "clear";
    case WebCommand::Scan:
      return "scan";
    case WebCommand::Solve:
      return "solve";
    case WebCommand::Transfer:
      return "transfer";
  }
  return "unknown";
}

std::string requestTextOf(std::string_view bytes) {
  const size_t end = bytes.find('\0');
  return std::string(bytes.substr(0, end));
}

bool requestComplete(std::string_view bytes) {
  if (bytes.size() >= kMaxRequestBytes) return true;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\r' && c != '\n' && c != '\t') return true;
  }
  // A request line starts with a method in capitals and a blank (empty lines before it may
  // come); bytes that cannot begin one will not become a request by waiting.
  const size_t first = bytes.find_first_not_of("\r\n");
  if (first != std::string_view::npos) {
    size_t i = first;
    while (i < bytes.size() && bytes[i] >= 'A' && bytes[i] <= 'Z') ++i;
    if (i < bytes.size() && (i == first || bytes[i] != ' ')) return true;
  }
  size_t end = bytes.find("\r\n\r\n");
  size_t bodyAt = end == std::string_view::npos ? end : end + 4;
  const size_t bare = bytes.find("\n\n");
  if (bare != std::string_view::npos && (end == std::string_view::npos || bare < end)) {
    end = bare;
    bodyAt = bare + 2;
  }
  if (end == std::string_view::npos) return false;
  if (bytes.substr(0, 5) != "POST ") return true;
  // The body a POST announces; without a readable length there is none to wait for.
  const std::string_view head = bytes.substr(0, end);
  size_t at = 0;
  while ((at = head.find('\n', at)) != std::string_view::npos) {
    ++at;
    std::string_view line = head.substr(at, head.find('\n', at) - at);
    if (line.size() < 15) continue;
    std::string name(line.substr(0, 15));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "content-length:") continue;
    size_t length = 0;
    bool digits = false;
    for (const char c : line.substr(15)) {
      if (c == ' ' || c == '\t' || c == '\r') continue;
      if (c < '0' || c > '9') return true;
      digits = true;
      length = length * 10 + static_cast<size_t>(c - '0');
      // More than may be read: waiting for it would only hold the connection.
      if (length > kMaxRequestBytes) return true;
    }
    return !digits || bytes.size() - bodyAt >= length;
  }
  return true;
}

std::string requestPath(std::string_view request) {
  const size_t get = request.find("GET");
  const size_t http = request.find("HTTP");
  if (get == std::string_view::npos || http == std::string_view::npos || http < get + 3) return {};
  std::string_view path = request.substr(get + 3, http - get - 3);
  while (!path.empty() && isBlank(path.front())) path.remove_prefix(1);
  while (!path.empty() && isBlank(path.back())) path.remove_suffix(1);
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return std::string(path);
}

WebCommand chooseCommand(std::string_view path, bool addAndSolveEnabled) {
  if (path.empty() || !addAndSolveEnabled) return WebCommand::Refuse;
  if (contains(path, "gif") && contains(path, "faces")) return WebCommand::File;
  if (contains(path, "?m=")) return WebCommand::FacePage;
  if (contains(path, "?getLast") || contains(path, "?getlast")) return WebCommand::GetLast;
  if (contains(path, "?status") || contains(path, "?Status")) return WebCommand::Status;
  if (contains(path, "?connect") || contains(path, "?Connect")) return WebCommand::Connect;
  if (contains(path, "?clear") || contains(path, "?Clear")) return WebCommand::Clear;
  if (contains(path, "?scan")) return WebCommand::Scan;
  if (!contains(path, "?transfer")) return WebCommand::Solve;
  return WebCommand::Transfer;
}

std::string pageForm(std::string_view text) {
  std::string out(kStatusLine);
  out += "\r\n<HTML><BODY>\r\n";
  out += text;
  out += "\r\n</BODY></HTML>\r\n";
  return out;
}

std::string documentForm(std::string_view content) {
  std::string out(kStatusLine);
  out += kLastModified;
  out += "\r\n";
  out += content;
  return out;
}

std::string invalidRequestPage() { return pageForm("invalid request"); }

std::string donePage() { return pageForm("Done!"); }

std::string withoutLengthComment(std::string_view maneuver) {
  std::string text(maneuver);
  const size_t at = text.find(" (");
  if (at == std::string::npos) return text;
  // A comment at the very start has no move before it whose blank could go.
  const size_t from = at == 0 ? 0 : at - 1;
  text.erase(from, 10);
  return text;
}

std::optional<std::string> facePageDigits(std::string_view path) {
  const size_t at = path.find(kFacePagePrefix);
  if (path.size() != kFacePageLength || at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = path.substr(at + kFacePagePrefix.size(), 6);
  if (digits.size() != 6) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '5') return std::nullopt;
  return std::string(digits);
}

std::string faceImageLines(std::string_view path, std::string_view faceImageBaseUrl) {
  const std::optional<std::string> digits = facePageDigits(path);
  if (!digits) return {};
  const std::string_view letters = path.substr(path.find(kFacePagePrefix) + 9);
  std::string out;
  for (size_t i = 0; i < letters.size() && i < 54; ++i) {
    const int face = faceOfRequestLetter(letters[i]);
    if (face < 0) continue;
    const int group = static_cast<int>(i / 9);
    const Place at = placeOf(group, static_cast<int>(i % 9));
    out += "<img src=\"";
    out += faceImageBaseUrl;
    out += "faces/";
    out += kFaceColourNames[(*digits)[face] - '0'];
    out += shapeText(group);
    out += std::to_string(at.top);
    out += "px; left:";
    out += std::to_string(at.left);
    out += "px;\">\r\n";
  }
  return out;
}

}  // namespace qd
