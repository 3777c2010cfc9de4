#include "webserver/WebServerSettings.h"

#include "settings/CubeIni.h"
#include "settings/IniFile.h"

namespace qd {

namespace {
constexpr char kSection[] = "WebServer";
constexpr char kFaceImageBaseUrl[] = "faceImageBaseUrl";
}  // namespace

WebServerSettings readWebServerSettings(const IniFile& ini) {
  WebServerSettings s;
  s.port = readCubeIni(ini, CubeIniKey::WebServerPort);
  s.minTime = readCubeIni(ini, CubeIniKey::WebServerMinTime);
  s.maxCubes = readCubeIni(ini, CubeIniKey::WebServerMaxCubes);
  s.enabled = readCubeIni(ini, CubeIniKey::WebServerEnabled) != 0;
  s.allInterfaces = readCubeIni(ini, CubeIniKey::WebServerAllInterfaces) != 0;
  if (auto url = ini.readString(kSection, kFaceImageBaseUrl)) s.faceImageBaseUrl = *url;
  return s;
}

void writeWebServerSettings(IniFile& ini, const WebServerSettings& s) {
  writeCubeIni(ini, CubeIniKey::WebServerPort, s.port);
  writeCubeIni(ini, CubeIniKey::WebServerEnabled, s.enabled ? 1 : 0);
  writeCubeIni(ini, CubeIniKey::WebServerMinTime, s.minTime);
  writeCubeIni(ini, CubeIniKey::WebServerMaxCubes, s.maxCubes);
  writeCubeIni(ini, CubeIniKey::WebServerAllInterfaces, s.allInterfaces ? 1 : 0);
}

}  // namespace qd
