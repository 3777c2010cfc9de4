// The JSON API of the web service, on the same port as the paths of the page service:
//   POST /api/v1/solve   {"cube": "...", "mode": "fast|optimal", "stop_at": 20,
//                         "time_limit": 10, "add_to_list": false}
//   GET  /api/v1/solve?cube=...&mode=...   the same fields as query parameters
//   GET  /api/v1/status
//   GET  /api/v1/cube?cube=...   the 54 facelets of the cube a text names, or its fault
//   GET  /api/v1/jobs/ID, DELETE /api/v1/jobs/ID   progress of, and cancelling, a solve that
//                         named itself with "job": "ID" (the solve's own answer says it ended)
// Answers carry Content-Type and Content-Length; errors are {"error": {"code", "message"}}.
// A solve runs the engine on the request's own thread and touches the window's list only
// when add_to_list is true. Browsers may read the answers (CORS) only from the origins the
// user allowed; a page of any other site is refused.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "cube/ColorScheme.h"
#include "webserver/RequestOrigin.h"

namespace qd {

class FaceletCube;
struct RequestSolution;

// Whether the request is one for the JSON API: its target begins with "/api/".
bool isJsonApiRequest(std::string_view request);

// The first line, headers and body of a request.
struct HttpRequest {
  std::string method;
  std::string path;   // the target without its query
  std::string query;  // after "?", still encoded
  std::string body;
};
std::optional<HttpRequest> parseHttpRequest(std::string_view request);
// The decoded value of a query parameter (%XX and "+").
std::optional<std::string> queryParameter(std::string_view query, std::string_view name);

struct JsonApiLimits {
  std::vector<std::string> allowedOrigins;  // "scheme://host[:port]", exact
  int maxOptimal = 1;                       // optimal solves at once; more get 503
  double maxTimeLimit = 60;                 // seconds a request may ask for
};

struct JsonApiHooks {
  // Any thread. The tables are loaded and solving is possible.
  std::function<bool()> ready;
  // Any thread. The server is closing: solves give up.
  std::function<bool()> stopping;
  // Any thread: the list length and the open connections for the status.
  std::function<int()> listLength;
  std::function<int()> connections;
  // Any thread: adds the solved cube to the window's list; the new entry's index, or nullopt
  // when "Add and Solve" is disabled meanwhile.
  std::function<std::optional<int>(const FaceletCube&, const RequestSolution&)> addToList;
  // Any thread: the colours pictures of cubes are drawn in (cube.ini's scheme); empty: the
  // default scheme.
  std::function<ColorScheme()> colorScheme;
};

// A solve the client named, so that another request can follow and cancel it.
struct SolveJob {
  bool optimal = false;
  std::chrono::steady_clock::time_point start;
  std::atomic<bool> cancelled{false};
  // Cancelling the job stops its solve through this.
  std::stop_source stop;
  // The optimal search's length being searched now; 0 before the first.
  std::atomic<int> depth{0};
};

class JsonApi {
 public:
  explicit JsonApi(JsonApiHooks hooks);

  // The whole response to a request for which isJsonApiRequest holds.
  std::string respond(const std::string& request, const OwnAddress& own,
                      const JsonApiLimits& limits);

  int optimalRunning() const { return optimalRunning_.load(); }

  // Any thread, once the hook `stopping` says yes: every running solve is asked to stop (a
  // solve that begins later sees `stopping` itself).
  void stopSolves();

 private:
  class RunningSolve;

  std::string jobResponse(const std::string& method, const std::string& id,
                          const std::string& cors);

  JsonApiHooks hooks_;
  std::atomic<int> optimalRunning_{0};
  std::mutex jobsMutex_;
  std::map<std::string, std::shared_ptr<SolveJob>> jobs_;
  std::mutex solvesMutex_;
  std::set<std::stop_source*> solves_;  // the running solves' stop requests
};

}  // namespace qd
