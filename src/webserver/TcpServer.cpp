#include "webserver/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "webserver/WebText.h"

namespace qd {

namespace {

std::system_error socketError(const char* what) {
  return std::system_error(errno, std::generic_category(), what);
}

std::string peerName(const sockaddr_in& addr) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(addr.sin_port));
}

// poll() on one descriptor for up to timeoutMs, going on after signals.
int pollFor(int fd, short events, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    pollfd p{fd, events, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    const int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

void sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client has gone: nothing to tell anyone
    sent += static_cast<size_t>(n);
  }
}

// Reads what the client still sends, briefly, so that closing with unread bytes does not reset
// the connection before the client has read the response.
void drain(int fd) {
  char sink[4096];
  for (int i = 0; i < 64; ++i) {
    if (pollFor(fd, POLLIN, 200) <= 0) return;
    const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
    if (n <= 0) return;
  }
}

}  // namespace

TcpServer::TcpServer(Handler handler) : handler_(std::move(handler)) {}

TcpServer::~TcpServer() { close(); }

void TcpServer::open(int port, bool allInterfaces) {
  if (active()) close();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw socketError("socket");
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(allInterfaces ? INADDR_ANY : INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    const auto error = socketError(("port " + std::to_string(port)).c_str());
    ::close(fd);
    throw error;
  }
  if (::listen(fd, 128) != 0) {
    const auto error = socketError("listen");
    ::close(fd);
    throw error;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    const auto error = socketError("pipe");
    ::close(fd);
    throw error;
  }
  port_ = ntohs(addr.sin_port);
  stopping_ = false;
  listenFd_ = fd;
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

int TcpServer::connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Connection& c : connections_) n += c.done ? 0 : 1;
  return n;
}

void TcpServer::reapLocked(std::unique_lock<std::mutex>& lock) {
  std::list<Connection> finished;
  for (auto it = connections_.begin(); it != connections_.end();) {
    auto next = std::next(it);
    if (it->done) finished.splice(finished.end(), connections_, it);
    it = next;
  }
  if (finished.empty()) return;
  lock.unlock();
  for (Connection& c : finished)
    if (c.thread.joinable()) c.thread.join();
  lock.lock();
}

void TcpServer::acceptLoop() {
  while (!stopping_) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      reapLocked(lock);
      // A full house: the next client waits in the listen queue until a connection ends.
      changed_.wait(lock, [this] {
        if (stopping_) return true;
        int open = 0;
        for (const Connection& c : connections_) open += c.done ? 0 : 1;
        return open < kMaxConnections;
      });
      if (stopping_) break;
    }
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    const int r = ::poll(fds, 2, 500);
    if (r <= 0) continue;
    if (fds[1].revents & POLLIN) {
      // A connection ended (its thread is reaped above) or close() wants us to stop.
      char bytes[64];
      while (::read(wakeFds_[0], bytes, sizeof bytes) > 0) {
      }
    }
    if (!(fds[0].revents & POLLIN)) continue;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors or a client that gave up: wait a moment and go on listening.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    const timeval sendTimeout{kRequestTimeoutMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    std::lock_guard<std::mutex> lock(mutex_);
    Connection& c = connections_.emplace_back();
    c.fd = fd;
    c.peer = peerName(addr);
    try {
      c.thread = std::thread([this, &c] { serve(c); });
    } catch (const std::system_error&) {
      // No thread to be had: this client is not served.
      ::close(fd);
      c.fd = -1;
      c.done = true;
    }
  }
}

void TcpServer::serve(Connection& c) {
  int fd;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    fd = c.fd;
  }
  if (fd < 0 || pollFor(fd, POLLIN, kRequestTimeoutMs) <= 0) {
    if (onNoRequest) onNoRequest(c.peer, "no request within 10 s");
    finish(c);
    return;
  }
  std::vector<char> buffer(kMaxRequestBytes, '\0');
  ssize_t n;
  do {
    n = ::recv(fd, buffer.data(), buffer.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    if (onNoRequest) onNoRequest(c.peer, "closed without a request");
    finish(c);
    return;
  }
  const std::string request =
      requestTextOf(std::string_view(buffer.data(), static_cast<size_t>(n)));
  std::optional<std::string> response;
  try {
    response = handler_(request, c.peer);
  } catch (const std::exception& e) {
    if (!stopping_ && onError) onError(e.what());
  } catch (...) {
    if (!stopping_ && onError) onError("unknown error");
  }
  if (response && !stopping_) {
    sendAll(fd, *response);
    ::shutdown(fd, SHUT_WR);
    drain(fd);
  }
  finish(c);
}

void TcpServer::finish(Connection& c) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
  c.done = true;
  changed_.notify_all();
  if (wakeFds_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
  }
}

void TcpServer::close(const std::function<void()>& whileWaiting) {
  if (!active()) return;
  stopping_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  std::unique_lock<std::mutex> lock(mutex_);
  // Wake every connection from its read or send; a handler waiting for a solve sees stopping().
  for (Connection& c : connections_)
    if (c.fd >= 0) ::shutdown(c.fd, SHUT_RDWR);
  while (true) {
    bool allDone = true;
    for (const Connection& c : connections_) allDone = allDone && c.done;
    if (allDone) break;
    if (whileWaiting) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
    changed_.wait_for(lock, std::chrono::milliseconds(10));
  }
  std::list<Connection> all;
  all.swap(connections_);
  lock.unlock();
  for (Connection& c : all)
    if (c.thread.joinable()) c.thread.join();
  lock.lock();
  for (int& fd : wakeFds_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  port_ = 0;
}

}  // namespace qd
