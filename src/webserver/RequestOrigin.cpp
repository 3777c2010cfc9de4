#include "webserver/RequestOrigin.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

namespace qd {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> headerValue(std::string_view request, std::string_view name) {
  const std::string wanted = lower(name);
  size_t at = request.find('\n');
  while (at != std::string_view::npos) {
    const size_t start = at + 1;
    size_t end = request.find('\n', start);
    std::string_view line =
        request.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;  // the blank line: the headers are over
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && lower(trim(line.substr(0, colon))) == wanted)
      return std::string(trim(line.substr(colon + 1)));
    at = end;
  }
  return std::nullopt;
}

OwnAddress ownAddress(int port, bool allInterfaces) {
  OwnAddress own;
  own.port = port;
  own.hosts = {"127.0.0.1", "localhost", "::1"};
  if (!allInterfaces) return own;
  // Clients on other machines name this one as their network does (its host name, a .local
  // name, an alias): any Host will do.
  own.anyHostName = true;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return own;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ifa_addr->sa_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                sizeof text);
    else if (a->ifa_addr->sa_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr, text,
                sizeof text);
    else
      continue;
    const std::string host = lower(text);
    if (std::find(own.hosts.begin(), own.hosts.end(), host) == own.hosts.end())
      own.hosts.push_back(host);
  }
  ::freeifaddrs(list);
  return own;
}

bool isOwnOrigin(std::string_view origin, const OwnAddress& own) {
  const std::string text = lower(trim(origin));
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos) return false;
  const std::string protocol = text.substr(0, scheme);
  if (protocol != "http" && protocol != "https") return false;
  std::string_view rest = std::string_view(text).substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // user:password@ in a Referer names nobody's site.
  if (rest.find('@') != std::string_view::npos) return false;
  std::string_view host;
  std::string_view port;
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    host = rest.substr(1, close - 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty() && after.front() != ':') return false;
    if (!after.empty()) port = after.substr(1);
  } else {
    const size_t colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) port = rest.substr(colon + 1);
  }
  int number = protocol == "https" ? 443 : 80;
  if (!port.empty()) {
    if (port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    number = std::stoi(std::string(port));
  }
  if (number != own.port) return false;
  return std::find(own.hosts.begin(), own.hosts.end(), host) != own.hosts.end();
}

bool isOwnHost(std::string_view hostHeader, const OwnAddress& own) {
  std::string text = lower(trim(hostHeader));
  std::string host;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
  } else {
    host = text.substr(0, text.find(':'));
  }
  if (own.anyHostName) return true;
  while (!host.empty() && host.back() == '.') host.pop_back();
  // An address in digits cannot be made to point elsewhere; a name can (DNS rebinding).
  unsigned char buffer[sizeof(in6_addr)];
  if (inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
      inet_pton(AF_INET6, host.c_str(), buffer) == 1)
    return true;
  return std::find(own.hosts.begin(), own.hosts.end(), host) != own.hosts.end();
}

bool fromAnotherSite(std::string_view request, const OwnAddress& own) {
  // A page of a site whose name was pointed at 127.0.0.1 after it loaded sends its requests as
  // its own (same-origin, no Origin on a GET, no Referer if it asks for none): only the Host
  // header still names that site.
  if (const auto host = headerValue(request, "Host"); host && !isOwnHost(*host, own)) return true;
  if (const auto site = headerValue(request, "Sec-Fetch-Site")) {
    const std::string s = lower(*site);
    if (s == "cross-site" || s == "same-site") return true;
  }
  for (const char* name : {"Origin", "Referer"})
    if (const auto value = headerValue(request, name); value && !isOwnOrigin(*value, own))
      return true;
  return false;
}

bool changesState(WebCommand command) {
  switch (command) {
    case WebCommand::FacePage:
    case WebCommand::Connect:
    case WebCommand::Clear:
    case WebCommand::Scan:
    case WebCommand::Solve:
    case WebCommand::Transfer:
      return true;
    case WebCommand::Refuse:
    case WebCommand::File:
    case WebCommand::GetLast:
    case WebCommand::Status:
      return false;
  }
  return true;
}

}  // namespace qd
