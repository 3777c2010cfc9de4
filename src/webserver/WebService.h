// The HTTP solving service: the server socket, and what each request does to the cube list.
// Connections run on their own threads and only parse, wait and send; everything that reads or
// changes the list, the facelet editor or the scanner runs on the main thread through the main
// loop's blocking call. The window and `quadrelle serve` both run this, each with its own hooks.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "webserver/JsonApi.h"
#include "webserver/RequestOrigin.h"
#include "webserver/TcpServer.h"
#include "webserver/WebServerSettings.h"
#include "webserver/WebText.h"

namespace qd {

class CubeList;
class FaceletCube;
class ListEntry;
class MainLoop;
class Ui;

struct WebServiceHooks {
  // Main thread: "Add and Solve" is enabled (the tables are ready, no dialog holds it). Empty:
  // always enabled.
  std::function<bool()> addAndSolveEnabled;
  // Main thread: the facelet editor's cube changed; the list changed.
  std::function<void()> repaintEditor;
  std::function<void()> listChanged;
  // Main thread: the enabled state of "Add and Solve" changed (the list clean-up).
  std::function<void()> addAndSolveChanged;
  // Main thread: the pattern or the symmetry search runs, so the list clean-up is skipped.
  std::function<bool()> listSearchRunning;
  // The web cam scanner, main thread; empty while the program has none. scannerStatus: one
  // letter per facelet of the preview cube. scanFace: checks face 0..5 (U R F D L B) and scans
  // it. solveScannedCube: "Solve Scanned Cube" without a sender, returning scanStatus.
  std::function<std::string()> scannerStatus;
  std::function<void(int face)> scanFace;
  std::function<std::string()> solveScannedCube;
  // Main thread: an error while a request was handled (the connection closed unanswered).
  std::function<void(const std::string& message)> showError;
  // Main thread: the colour scheme of cube pictures, for the page; empty: the default scheme.
  std::function<ColorScheme()> colorScheme;
  // Any thread, serialised by the service: one line per connection.
  std::function<void(const std::string& line)> log;
};

class WebService {
 public:
  // Hooks itself into the list as its clean-up of a full list.
  WebService(MainLoop& loop, CubeList& list, Ui& ui, std::vector<std::filesystem::path> webFolders,
             WebServiceHooks hooks);
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;
  // Closes the server (main thread).
  ~WebService();

  // Main thread. The socket of an open server keeps its port and interfaces until reopened.
  void setSettings(const WebServerSettings& settings);
  WebServerSettings settings() const;

  // Main thread: listens with the settings' port and interfaces. std::system_error when the
  // port cannot be had.
  void open();
  // Main thread: stops listening and ends every connection; requests waiting for a solve give
  // up and their searches are stopped.
  void close();
  bool active() const { return server_.active(); }
  int port() const { return server_.port(); }
  int connections() const { return server_.connections(); }
  // JSON optimal solves running now.
  int optimalRunning() const { return json_.optimalRunning(); }

  // The response to one request, on a connection's thread; nullopt closes without one. The
  // exceptions of a face page that cannot be made (a missing template or image) reach the caller.
  std::optional<std::string> respond(const std::string& request, const std::string& peer);

  // AddCube's step before adding: with the server open and the list longer than maxCubes (and
  // no pattern or symmetry search running), "Add and Solve" is disabled, the solves in flight
  // get minTime + 2 s to finish, the list is emptied, and after 2 s more adding goes on.
  void cleanup(CubeList& list);
  bool cleanupRunning() const { return cleanupRunning_.load(); }

  // The one place where a requested cube is handed to the solver: the list entry is added with
  // its two-phase search started. False when nothing was added.
  static bool startRequestedSolve(CubeList& list, const FaceletCube& cube);

 private:
  enum class AddOutcome { Refused, NotSolvable, Added };
  struct Added {
    AddOutcome outcome = AddOutcome::Refused;
    ListEntry* entry = nullptr;
    std::array<uint8_t, 54> facelets{};
  };

  std::optional<std::string> respondTo(WebCommand command, const std::string& path);
  // A JSON request's cube and solution into the list (main thread); its index.
  std::optional<int> addSolvedCube(const FaceletCube& cube, const RequestSolution& solution);
  // Main thread.
  bool addAndSolveEnabled() const;
  Added AddRequestedCube(const std::string& path);
  // The entry of a request while it is still in the list; null once it was removed.
  ListEntry* findEntry(const Added& added) const;
  // Adds, solves for at least minTime and returns the maneuver without its length comment, or
  // the error text. nullopt when the request is to be refused or the server closes meanwhile.
  std::optional<std::string> solveRequestedCube(const std::string& path);
  // Sleeps one polling interval; false when the server is closing.
  bool pollPause() const;
  std::optional<std::string> servedFile(const std::string& path) const;
  std::string facePage(const std::string& path, const std::string& text) const;
  void writeLog(const std::string& line);
  void reportError(const std::string& message);

  MainLoop& loop_;
  CubeList& list_;
  Ui& ui_;
  const std::vector<std::filesystem::path> webFolders_;
  WebServiceHooks hooks_;
  mutable std::mutex settingsMutex_;
  WebServerSettings settings_;
  // The addresses and port of the open server, for telling a page of another site.
  OwnAddress own_;
  std::mutex logMutex_;
  std::atomic<bool> cleanupRunning_{false};
  JsonApi json_;
  TcpServer server_;
};

}  // namespace qd
