#include "webserver/ServSetupForm.h"

#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Ui.h"
#include "settings/IniFile.h"
#include "webserver/WebService.h"

namespace qd {

namespace {

// The text's number when it lies in min..max.
std::optional<int> numberIn(const std::string& text, int min, int max) {
  const std::optional<int> n = parseIniInteger(text);
  if (!n || *n < min || *n > max) return std::nullopt;
  return n;
}

}  // namespace

ServSetupForm::ServSetupForm(IniFile& ini, Ui& ui, WebService& service)
    : ini_(ini), ui_(ui), service_(service) {}

void ServSetupForm::FormCreate() {
  service_.setSettings(readWebServerSettings(ini_));
  reload();
  if (!enableChecked) return;
  try {
    service_.open();
  } catch (const std::exception& e) {
    // The window is not on the screen yet: a box now would run its own event loop, and with it
    // the start-up step, under a window that is not complete. It waits for showStartMessage.
    startMessage_ = listenFailure(e) +
                    "\nThe web server is off. Choose another port under \"Web Server...\" in the "
                    "Options menu, or end the program that uses this one.";
  }
}

void ServSetupForm::showStartMessage() {
  if (startMessage_.empty()) return;
  const std::string text = std::exchange(startMessage_, {});
  ui_.messageBox(text, kWebServerSetupTitle, MsgIcon::Error, MsgButtons::Ok);
}

std::string ServSetupForm::listenFailure(const std::exception& e) const {
  // The socket's own text names the port already.
  const auto* system = dynamic_cast<const std::system_error*>(&e);
  return "The web server could not listen on port " + std::to_string(service_.settings().port) +
         ": " + (system ? system->code().message() : std::string(e.what())) + ".";
}

void ServSetupForm::reload() {
  const WebServerSettings s = service_.settings();
  portText = std::to_string(s.port);
  minTimeText = std::to_string(s.minTime);
  maxCubesText = std::to_string(s.maxCubes);
  enableChecked = s.enabled;
  allInterfacesChecked = s.allInterfaces;
  allowOriginsText = joinOrigins(s.allowedOrigins);
}

void ServSetupForm::CBEnableClick(bool checked, bool addAndSolveEnabled) {
  enableChecked = checked;
  if (checked && addAndSolveEnabled)
    ui_.messageBox(
        "Enable the Web Server only if you really use this feature.\r\nPlease read the "
        "documentation in the Help File.",
        kWebServerSetupTitle, MsgIcon::Warning, MsgButtons::Ok);
}

bool ServSetupForm::openServer() {
  try {
    service_.open();
    return true;
  } catch (const std::exception& e) {
    ui_.messageBox(listenFailure(e), kWebServerSetupTitle, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
}

bool ServSetupForm::OKClick() {
  if (service_.active()) service_.close();
  WebServerSettings s = service_.settings();
  bool valid = true;
  const auto check = [&](std::string& text, int& value, int min, int max, int fallback,
                         const char* message) {
    if (const std::optional<int> n = numberIn(text, min, max)) {
      value = *n;
      return;
    }
    value = fallback;
    text = std::to_string(fallback);
    ui_.messageBox(message, "", MsgIcon::Warning, MsgButtons::Ok);
    valid = false;
  };
  check(portText, s.port, kMinPort, kMaxPort, 8080, "Use Port Numbers from 100 to 64000");
  check(minTimeText, s.minTime, kMinMinTime, kMaxMinTime, 5, "Use a Time between 1 and 60 seconds");
  check(maxCubesText, s.maxCubes, kMinMaxCubes, kMaxMaxCubes, 100,
        "Use a Number between 100 and 5000");
  s.enabled = enableChecked;
  s.allInterfaces = allInterfacesChecked;
  // A page's origin is compared as it stands: anything else would never match, unnoticed.
  s.allowedOrigins.clear();
  for (const std::string& origin : splitOrigins(allowOriginsText)) {
    const std::string fault = originFault(origin);
    if (fault.empty()) {
      s.allowedOrigins.push_back(origin);
      continue;
    }
    ui_.messageBox(fault, kWebServerSetupTitle, MsgIcon::Warning, MsgButtons::Ok);
    valid = false;
  }
  allowOriginsText = joinOrigins(s.allowedOrigins);
  service_.setSettings(s);
  if (enableChecked && !openServer()) valid = false;
  try {
    writeWebServerSettings(ini_, s);
  } catch (const std::exception& e) {
    ui_.messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
  }
  return valid;
}

}  // namespace qd
