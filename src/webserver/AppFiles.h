// The web page of the service: the files under app/ of the web folders, at /app/. They are
// served as any web server serves static files (a Content-Type for each, a length, no caching
// across program versions) and read by nothing else: the page talks to the JSON API. Only
// the page's own site may run its scripts or frame it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

// The request is one for the page: its target is /app or begins with /app/.
bool isAppRequest(std::string_view request);

// The media type for a file name, by its extension; application/octet-stream when unknown.
std::string_view contentTypeOf(std::string_view fileName);

// The whole response to a request for which isAppRequest holds: the file (GET or HEAD), a
// redirect from /app to /app/, or 400/404/405 with a short text. A path with a "." or ".."
// part (also percent-encoded), a backslash, a zero byte or a link out of the folder is refused
// with 400, as the face images are.
std::string appResponse(const std::vector<std::filesystem::path>& webFolders,
                        const std::string& request);

}  // namespace qd
