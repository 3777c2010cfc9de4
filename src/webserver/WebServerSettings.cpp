#include "webserver/WebServerSettings.h"

#include "settings/CubeIni.h"
#include "settings/IniFile.h"

namespace qd {

namespace {
constexpr char kSection[] = "WebServer";
constexpr char kFaceImageBaseUrl[] = "faceImageBaseUrl";
constexpr char kAllowOrigins[] = "allowOrigins";
constexpr char kMaxOptimal[] = "maxOptimal";
}  // namespace

std::vector<std::string> splitOrigins(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (const char c : std::string(text) + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return out;
}

std::string joinOrigins(const std::vector<std::string>& origins) {
  std::string out;
  for (const std::string& o : origins) out += (out.empty() ? "" : " ") + o;
  return out;
}

std::string originFault(std::string_view origin) {
  const size_t scheme = origin.find("://");
  if (scheme == std::string_view::npos ||
      (origin.substr(0, scheme) != "http" && origin.substr(0, scheme) != "https"))
    return "\"" + std::string(origin) +
           "\" is no web origin: write http:// or https:// and the host";
  const std::string_view rest = origin.substr(scheme + 3);
  if (rest.empty() || rest.find_first_of("/?#@") != std::string_view::npos)
    return "\"" + std::string(origin) +
           "\" is no web origin: only the scheme, the host and the port, nothing after";
  return {};
}

WebServerSettings readWebServerSettings(const IniFile& ini) {
  WebServerSettings s;
  s.port = readCubeIni(ini, CubeIniKey::WebServerPort);
  s.minTime = readCubeIni(ini, CubeIniKey::WebServerMinTime);
  s.maxCubes = readCubeIni(ini, CubeIniKey::WebServerMaxCubes);
  s.enabled = readCubeIni(ini, CubeIniKey::WebServerEnabled) != 0;
  s.allInterfaces = readCubeIni(ini, CubeIniKey::WebServerAllInterfaces) != 0;
  if (auto url = ini.readString(kSection, kFaceImageBaseUrl)) s.faceImageBaseUrl = *url;
  if (auto origins = ini.readString(kSection, kAllowOrigins)) {
    for (const std::string& o : splitOrigins(*origins))
      if (originFault(o).empty()) s.allowedOrigins.push_back(o);
  }
  const int maxOptimal = ini.readInteger(kSection, kMaxOptimal, s.maxOptimal);
  if (maxOptimal >= kMinMaxOptimal && maxOptimal <= kMaxMaxOptimal) s.maxOptimal = maxOptimal;
  return s;
}

void writeWebServerSettings(IniFile& ini, const WebServerSettings& s) {
  writeCubeIni(ini, CubeIniKey::WebServerPort, s.port);
  writeCubeIni(ini, CubeIniKey::WebServerEnabled, s.enabled ? 1 : 0);
  writeCubeIni(ini, CubeIniKey::WebServerMinTime, s.minTime);
  writeCubeIni(ini, CubeIniKey::WebServerMaxCubes, s.maxCubes);
  writeCubeIni(ini, CubeIniKey::WebServerAllInterfaces, s.allInterfaces ? 1 : 0);
  ini.writeString(kSection, kAllowOrigins, joinOrigins(s.allowedOrigins));
  ini.writeInteger(kSection, kMaxOptimal, s.maxOptimal);
}

}  // namespace qd
