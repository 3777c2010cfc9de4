// The listening socket of the web service and one thread per connection (at most
// kMaxConnections at once; further clients wait in the listen queue). Each connection is read
// once, handed to the handler, answered and closed. Plain POSIX sockets, so the service needs no
// window system and runs the same under `quadrelle serve`.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qd {

class TcpServer {
 public:
  // Runs on the connection's thread with the request text (up to the first zero byte) and the
  // client's address. Returns the response bytes, or nullopt to close without a response. An
  // exception closes the connection without a response and goes to onError.
  using Handler = std::function<std::optional<std::string>(const std::string& request,
                                                           const std::string& peer)>;

  static constexpr int kMaxConnections = 64;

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
  // Connections being served now.
  int connections() const;
  // Set while close() runs: handlers waiting for something give up.
  bool stopping() const { return stopping_.load(); }

  // Either may be called from any connection's thread; set them before open().
  // An exception of the handler.
  std::function<void(const std::string& message)> onError;
  // A connection that ended without a request (nothing read in time, or closed at once).
  std::function<void(const std::string& peer, const std::string& why)> onNoRequest;

 private:
  struct Connection {
    int fd = -1;
    std::string peer;
    bool done = false;
    std::thread thread;
  };

  void acceptLoop();
  void serve(Connection& connection);
  void finish(Connection& connection);
  // Joins the threads of finished connections. With mutex_ held.
  void reapLocked(std::unique_lock<std::mutex>& lock);

  Handler handler_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Connection> connections_;
};

}  // namespace qd
