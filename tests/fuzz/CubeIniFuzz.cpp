// cube.ini: any file is read with defaults where it makes no sense, and writing one key leaves
// every other key as it read before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "settings/CubeIni.h"
#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)qd::parseIniInteger(bytes);

  const std::filesystem::path file = qd::fuzz::scratchDir() / qd::kCubeIniName;
  qd::fuzz::writeBytes(file, bytes);
  qd::IniFile ini(file);
  std::vector<int> before;
  for (const qd::CubeIniEntry& e : qd::cubeIniEntries)
    before.push_back(qd::readCubeIni(ini, e.key));
  (void)qd::readOptions(ini);

  const int stopAt = before[static_cast<size_t>(qd::CubeIniKey::StopAt)] == 17 ? 18 : 17;
  try {
    qd::writeCubeIni(ini, qd::CubeIniKey::StopAt, stopAt);
  } catch (const qd::IniError&) {
    return 0;  // refused, and said so
  }
  const qd::IniFile reread(file);
  for (size_t i = 0; i < qd::cubeIniEntries.size(); ++i) {
    const qd::CubeIniEntry& e = qd::cubeIniEntries[i];
    const int expected = e.key == qd::CubeIniKey::StopAt ? stopAt : before[i];
    if (qd::readCubeIni(reread, e.key) != expected)
      qd::fuzz::broken("key changed by the write:", std::string(e.name));
  }
  return 0;
}
