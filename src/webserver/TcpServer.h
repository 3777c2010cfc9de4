// The listening socket of the web service. One thread accepts and reads every connection with
// poll() until its request is whole (the end of the headers, kMaxRequestBytes, or the time-out),
// so a client that is slow to send, or sends nothing, holds no thread. Each whole request goes
// to a thread of its own (at most kMaxConnections at once; further requests wait their turn),
// which hands it to the handler, answers and closes. Plain POSIX sockets, so the service needs
// no window system and runs the same under `quadrelle serve`.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qd {

class TcpServer {
 public:
  // Runs on the request's thread with the request text (up to the first zero byte) and the
  // client's address. Returns the response bytes, or nullopt to close without a response. An
  // exception closes the connection without a response and goes to onError.
  using Handler = std::function<std::optional<std::string>(const std::string& request,
                                                           const std::string& peer)>;

  // Requests handled at once.
  static constexpr int kMaxConnections = 64;
  // Connections read at once; beyond that clients wait in the listen queue, and those that
  // have sent nothing for kIdleWhileOthersWaitMs are closed to make room.
  static constexpr int kMaxReading = 512;

  explicit TcpServer(Handler handler);
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;
  // Closes without serving anyone meanwhile: close() first where connections may wait for
  // the main thread.
  ~TcpServer();

  // Listens on 127.0.0.1, or on every interface, at `port` (0: a free port the system picks).
  // std::system_error when the socket cannot be had; the server stays closed then.
  void open(int port, bool allInterfaces);
  // Stops listening, cuts the open connections and waits for their threads. whileWaiting runs
  // again and again meanwhile: the main thread serves there the calls connections wait for.
  // Does nothing when closed.
  void close(const std::function<void()>& whileWaiting = {});

  bool active() const { return listenFd_ >= 0; }
  // The port listened on (the one picked for 0); 0 when closed.
  int port() const { return port_; }
  // Connections open now: being read, waiting for their turn or being served.
  int connections() const;
  // Set while close() runs: handlers waiting for something give up.
  bool stopping() const { return stopping_.load(); }

  // Either may be called from any connection's thread; set them before open().
  // An exception of the handler.
  std::function<void(const std::string& message)> onError;
  // Connections read at once (kMaxReading); set it before open().
  int maxReading = kMaxReading;
  // A connection that ended without a request (nothing read in time, or closed at once).
  std::function<void(const std::string& peer, const std::string& why)> onNoRequest;

 private:
  using Clock = std::chrono::steady_clock;
  // A connection whose request is still coming in; the reading thread's own.
  struct Reading {
    int fd = -1;
    std::string peer;
    std::string bytes;
    Clock::time_point since;
  };
  // A whole request, waiting for its thread or being served.
  struct Connection {
    int fd = -1;
    std::string peer;
    std::string request;
    bool done = false;
    std::thread thread;
  };

  void readLoop();
  // Reads what has come; true when the connection is finished with (handed on or closed).
  bool readSome(Reading& r);
  void handOn(Reading& r);
  void dropUnanswered(Reading& r, const std::string& why);
  // Starts threads for waiting requests and joins those that ended.
  void startAndReap();
  void serve(Connection& connection);
  void finish(Connection& connection);
  void wake();

  Handler handler_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread readThread_;
  std::vector<Reading> reading_;
  std::atomic<int> readingCount_{0};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Connection*> waiting_;
  std::list<Connection> connections_;
};

}  // namespace qd
