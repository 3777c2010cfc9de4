// Where a request comes from, as far as its headers tell. A web page the user visits can make
// the browser send requests to this service (an image, a form, a fetch); the browser marks
// them with Sec-Fetch-Site and an Origin or Referer of the page's site. Programs (curl, a peer,
// a robot) send none of these, so a request without them is taken as the user's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "webserver/WebText.h"

namespace qd {

// The value of the first header of that name (any case), trimmed; nullopt when there is none.
// Only the header lines count: the request line and anything after the blank line do not.
std::optional<std::string> headerValue(std::string_view request, std::string_view name);

// The addresses this service answers on: the loopback names and, when it listens on every
// interface, the addresses of the machine's interfaces; with the port it listens on.
struct OwnAddress {
  std::vector<std::string> hosts;  // lower case, IPv6 without brackets
  int port = 0;
  bool anyHostName = false;  // on every interface: any Host header is this service's
};
// 127.0.0.1, localhost and ::1, and the interfaces' addresses when allInterfaces.
OwnAddress ownAddress(int port, bool allInterfaces);

// The origin "scheme://host[:port]" of an Origin or Referer value is this service's own
// (a page it served itself). "null" and anything unreadable are not.
bool isOwnOrigin(std::string_view origin, const OwnAddress& own);

// The Host header's host (port left out) is an address in digits or one of this service's own
// names (any name when it listens on every interface).
bool isOwnHost(std::string_view hostHeader, const OwnAddress& own);

// A browser sent the request for a page of another site: Sec-Fetch-Site says "cross-site" or
// "same-site", an Origin or Referer names another origin than this service's, or the Host
// header names another host.
bool fromAnotherSite(std::string_view request, const OwnAddress& own);

// The commands that change the list, the editor or the scanner, or add a cube: a page of
// another site must never run them.
bool changesState(WebCommand command);

}  // namespace qd
