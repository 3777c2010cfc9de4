// The settings of the web service, kept in cube.ini's section "WebServer".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qd {

class IniFile;

struct WebServerSettings {
  int port = 8080;     // 100 to 64000
  int minTime = 5;     // seconds a solve request runs at least, 1 to 60
  int maxCubes = 100;  // list length above which adding empties the list first, 100 to 5000
  bool enabled = false;
  // Listen on every network interface instead of 127.0.0.1 only: the service can clear the
  // user's list, so reaching it from other machines is the user's explicit choice.
  bool allInterfaces = false;
  // The prefix of the face images' addresses on the face page; "/" is this server.
  std::string faceImageBaseUrl = "/";
  // The JSON API: the web origins ("https://example.org") whose pages may call it and read its
  // answers, and the optimal solves it runs at once.
  std::vector<std::string> allowedOrigins;
  int maxOptimal = 1;
};

inline constexpr int kMinMaxOptimal = 1;
inline constexpr int kMaxMaxOptimal = 16;

// Origins as the dialog and cube.ini hold them: separated by blanks or commas.
std::vector<std::string> splitOrigins(std::string_view text);
std::string joinOrigins(const std::vector<std::string>& origins);
// What is wrong with an origin ("scheme://host[:port]", nothing after), or empty.
std::string originFault(std::string_view origin);

inline constexpr int kMinPort = 100;
inline constexpr int kMaxPort = 64000;
inline constexpr int kMinMinTime = 1;
inline constexpr int kMaxMinTime = 60;
inline constexpr int kMinMaxCubes = 100;
inline constexpr int kMaxMaxCubes = 5000;

// The stored settings, each with its default when missing.
WebServerSettings readWebServerSettings(const IniFile& ini);
// Writes "port", "enabled", "minTime", "maxCubes", "allInterfaces", "allowOrigins" and
// "maxOptimal". IniError on failure.
void writeWebServerSettings(IniFile& ini, const WebServerSettings& settings);

}  // namespace qd
