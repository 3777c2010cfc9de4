#include "settings/CubeIni.h"

#include <stdexcept>

#include "cube/FaceCube.h"
#include "settings/IniFile.h"

namespace qd {

namespace {

constexpr std::string_view kColors = "Color Scheme";
// Spelled so in every cube.ini there is.
constexpr std::string_view kEditor = "Faclet Editor";
constexpr std::string_view kTwoPhase = "Two-Phase-Algorithm";
constexpr std::string_view kWebServer = "WebServer";
constexpr std::string_view kAutorun = "Autorun";

}  // namespace

const std::array<CubeIniEntry, 18> cubeIniEntries = {{
    {CubeIniKey::UColor, kColors, "UColor", CubeIniType::Color, 0xFF0000},        // blue
    {CubeIniKey::RColor, kColors, "RColor", CubeIniType::Color, 0x00FFFF},        // yellow
    {CubeIniKey::FColor, kColors, "FColor", CubeIniType::Color, 0x0000FF},        // red
    {CubeIniKey::DColor, kColors, "DColor", CubeIniType::Color, 0x008000},        // green
    {CubeIniKey::LColor, kColors, "LColor", CubeIniType::Color, 0xFFFFFF},        // white
    {CubeIniKey::BColor, kColors, "BColor", CubeIniType::Color, 0x0080FF},        // orange
    {CubeIniKey::FreeColor, kColors, "FreeColor", CubeIniType::Color, 0x808080},  // grey
    {CubeIniKey::AutoFix, kEditor, "AutoFix", CubeIniType::Boolean, 1},
    {CubeIniKey::StopAt, kTwoPhase, "stopAt", CubeIniType::Integer, 20},
    {CubeIniKey::TripleSearch, kTwoPhase, "TripleSearch", CubeIniType::Boolean, 0},
    {CubeIniKey::AutoTime, kTwoPhase, "autoTime", CubeIniType::Integer, 10},
    {CubeIniKey::WebServerPort, kWebServer, "port", CubeIniType::Integer, 8080},
    {CubeIniKey::WebServerMinTime, kWebServer, "minTime", CubeIniType::Integer, 5},
    {CubeIniKey::WebServerMaxCubes, kWebServer, "maxCubes", CubeIniType::Integer, 100},
    {CubeIniKey::WebServerEnabled, kWebServer, "enabled", CubeIniType::Boolean, 0},
    {CubeIniKey::WebServerAllInterfaces, kWebServer, "allInterfaces", CubeIniType::Boolean, 0},
    {CubeIniKey::AutorunThreads, kAutorun, "nThreads", CubeIniType::Integer, 8},
    {CubeIniKey::FastSearch, kTwoPhase, "FastSearch", CubeIniType::Boolean, 0},
}};

const CubeIniEntry& cubeIniEntry(CubeIniKey key) {
  for (const CubeIniEntry& e : cubeIniEntries)
    if (e.key == key) return e;
  throw std::invalid_argument("unknown cube.ini key");
}

int readCubeIni(const IniFile& ini, CubeIniKey key) {
  const CubeIniEntry& e = cubeIniEntry(key);
  if (e.type == CubeIniType::Boolean) return ini.readBool(e.section, e.name, e.defaultValue != 0);
  return ini.readInteger(e.section, e.name, e.defaultValue);
}

void writeCubeIni(IniFile& ini, CubeIniKey key, int value) {
  const CubeIniEntry& e = cubeIniEntry(key);
  if (e.type == CubeIniType::Boolean)
    ini.writeBool(e.section, e.name, value != 0);
  else
    ini.writeInteger(e.section, e.name, value);
}

CubeIniKey colorKey(int index) {
  if (index < 0 || index > kFreeColorIndex)
    throw std::out_of_range("colour scheme index " + std::to_string(index) + " is not 0..6");
  return static_cast<CubeIniKey>(static_cast<int>(CubeIniKey::UColor) + index);
}

void readColorScheme(const IniFile& ini) {
  for (int i = 0; i <= kFreeColorIndex; ++i)
    colorScheme[i] = static_cast<uint32_t>(readCubeIni(ini, colorKey(i)));
}

void writeSchemeColor(IniFile& ini, int index, uint32_t color) {
  const CubeIniKey key = colorKey(index);
  colorScheme[index] = color;
  writeCubeIni(ini, key, static_cast<int>(color));
}

}  // namespace qd
