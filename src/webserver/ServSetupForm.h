// "Web Server Setup": port, minimum solving time, list limit, whether the server runs and on
// which interfaces. The dialog shows the texts and check boxes here and hands its clicks over.
// Main thread.
#pragma once

#include <exception>
#include <string>

#include "webserver/WebServerSettings.h"

namespace qd {

class IniFile;
class Ui;
class WebService;

inline constexpr char kWebServerSetupTitle[] = "Web Server Setup";

class ServSetupForm {
 public:
  ServSetupForm(IniFile& ini, Ui& ui, WebService& service);

  // Program start: the stored settings go to the service and the controls; with "enabled" the
  // server opens at once. A port that cannot be had leaves the server off and "Enable Web
  // Server" checked; the message saying so waits for showStartMessage, since the window that
  // would show it is still being made.
  void FormCreate();
  // Shows the message FormCreate kept, once the window is on the screen; nothing when the
  // server started (or was not to start).
  void showStartMessage();
  bool startMessagePending() const { return !startMessage_.empty(); }
  // The controls show the settings in force (the dialog opens).
  void reload();

  // "Enable Web Server" was clicked; a warning while "Add and Solve" is enabled and the box
  // became checked.
  void CBEnableClick(bool checked, bool addAndSolveEnabled);
  // "OK": closes the server, checks the three numbers (a bad one is reset with a message),
  // opens the server when enabled and writes the settings. True when the dialog may hide: all
  // three numbers were valid and the server, if enabled, is listening.
  bool OKClick();

  // The controls.
  std::string portText;               // EPort
  std::string minTimeText;            // EMinTime
  std::string maxCubesText;           // EMaxCubes
  bool enableChecked = false;         // CBEnable
  bool allInterfacesChecked = false;  // "Listen on all network interfaces"
  std::string allowOriginsText;       // "Allowed origins": web pages that may use the JSON API

 private:
  // Opens the server; reports failure in a box and returns false.
  bool openServer();
  std::string listenFailure(const std::exception& e) const;

  IniFile& ini_;
  Ui& ui_;
  WebService& service_;
  std::string startMessage_;
};

}  // namespace qd
