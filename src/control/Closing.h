// Closing the main window: the checks of a close request, in their order and with their texts,
// and the orderly shutdown once it closes. Runs on the main thread.
#pragma once

#include <functional>
#include <string>

namespace qd {

class CubeList;

struct CloseHooks {
  // The web cam window is visible and its capture graph runs; its caption.
  std::function<bool()> captureRunning;
  std::string webCamCaption = "Web Cam";
  // "Save Maneuvers...": true when the list was saved. SaveManeuvers unless the tests say so.
  std::function<bool(CubeList&)> saveList;
  // Shutdown steps of other parts of the program, each optional.
  std::function<void()> closeHelpWindows;
  std::function<void()> closeServerSocket;
  std::function<void()> freeLargeTables;  // besides the standard tables, which go anyway
  std::function<void()> closeWebCam;
};

// FormCloseQuery: true when the window may close. Refused while busy or while the capture
// graph runs; unsaved cubes are offered for saving (Yes saves and closes, but a save that did
// not happen keeps the window open; No closes; Cancel keeps it open); otherwise the user is
// asked to confirm quitting.
bool FormCloseQuery(CubeList& list, bool busy, const CloseHooks& hooks);

// FormClose: every entry is deleted (their searches stopped first), then the server socket is
// closed and the large tables are released.
void FormClose(CubeList& list, const CloseHooks& hooks);

}  // namespace qd
