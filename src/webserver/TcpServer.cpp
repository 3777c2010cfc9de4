#include "webserver/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "webserver/WebText.h"

namespace qd {

namespace {

using namespace std::chrono_literals;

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

int millisecondsUntil(std::chrono::steady_clock::time_point t) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

TcpServer::TcpServer(Handler handler) : handler_(std::move(handler)) {}

TcpServer::~TcpServer() { close(); }

void TcpServer::open(int port, bool allInterfaces) {
  if (active()) close();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
  readThread_ = std::thread([this] { readLoop(); });
}

int TcpServer::connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = readingCount_.load();
  for (const Connection& c : connections_) n += c.done ? 0 : 1;
  return n;
}

void TcpServer::wake() {
  if (wakeFds_[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFds_[1], &byte, 1);
}

void TcpServer::startAndReap() {
  std::list<Connection> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    int serving = 0;
    for (auto it = connections_.begin(); it != connections_.end();) {
      auto next = std::next(it);
      if (it->done)
        finished.splice(finished.end(), connections_, it);
      else if (it->thread.joinable())
        ++serving;
      it = next;
    }
    while (serving < kMaxConnections && !waiting_.empty()) {
      Connection* c = waiting_.front();
      waiting_.pop_front();
      try {
        c->thread = std::thread([this, c] { serve(*c); });
        ++serving;
      } catch (const std::system_error&) {
        // No thread to be had: this client is not served.
        ::close(c->fd);
        c->fd = -1;
        c->done = true;
      }
    }
  }
  for (Connection& c : finished)
    if (c.thread.joinable()) c.thread.join();
}

void TcpServer::dropUnanswered(Reading& r, const std::string& why) {
  ::close(r.fd);
  r.fd = -1;
  --readingCount_;
  if (onNoRequest) onNoRequest(r.peer, why);
}

void TcpServer::handOn(Reading& r) {
  std::lock_guard<std::mutex> lock(mutex_);
  Connection& c = connections_.emplace_back();
  c.fd = r.fd;
  c.peer = std::move(r.peer);
  c.request = requestTextOf(r.bytes);
  r.fd = -1;
  --readingCount_;
  waiting_.push_back(&c);
}

bool TcpServer::readSome(Reading& r) {
  char buffer[kMaxRequestBytes];
  while (true) {
    const size_t room = kMaxRequestBytes - r.bytes.size();
    const ssize_t n = ::recv(r.fd, buffer, room, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n < 0) {
      // A reset: nobody is left to answer.
      dropUnanswered(r, "connection failed before a request");
      return true;
    }
    if (n == 0) {
      // The client has sent all it will; what came is the request.
      if (r.bytes.empty())
        dropUnanswered(r, "closed without a request");
      else
        handOn(r);
      return true;
    }
    r.bytes.append(buffer, static_cast<size_t>(n));
    if (requestComplete(r.bytes)) {
      handOn(r);
      return true;
    }
  }
}

void TcpServer::readLoop() {
  const auto timeout = std::chrono::milliseconds(kRequestTimeoutMs);
  const auto idleLimit = std::chrono::milliseconds(kIdleWhileOthersWaitMs);
  std::vector<pollfd> fds;
  bool outOfDescriptors = false;
  while (!stopping_) {
    startAndReap();
    const bool full = reading_.size() >= static_cast<size_t>(maxReading);
    // Others wait when clients queue behind a full house, or when no descriptor was left for
    // the next one.
    const bool othersWait = outOfDescriptors || (full && pollFor(listenFd_, POLLIN, 0) > 0);
    outOfDescriptors = false;
    const auto now = Clock::now();
    for (size_t i = 0; i < reading_.size();) {
      Reading& r = reading_[i];
      bool gone = true;
      if (now - r.since >= timeout) {
        // Part of a request is answered as it stands, as a single read of it would have been.
        if (r.bytes.empty())
          dropUnanswered(r, "no request within 10 s");
        else
          handOn(r);
      } else if (othersWait && r.bytes.empty() && now - r.since >= idleLimit) {
        dropUnanswered(r, "nothing sent within 2 s while others waited");
      } else {
        gone = false;
      }
      if (gone) {
        reading_[i] = std::move(reading_.back());
        reading_.pop_back();
      } else {
        ++i;
      }
    }
    startAndReap();

    const bool room = reading_.size() < static_cast<size_t>(maxReading);
    fds.clear();
    fds.push_back({wakeFds_[0], POLLIN, 0});
    fds.push_back({room ? listenFd_ : -1, POLLIN, 0});
    // A full house looks at the listen queue again soon, to make room for those waiting.
    int waitMs = room ? 500 : 100;
    for (const Reading& r : reading_) {
      fds.push_back({r.fd, POLLIN, 0});
      waitMs = std::min(waitMs, millisecondsUntil(r.since + timeout));
      if (!room && r.bytes.empty())
        waitMs = std::min(waitMs, millisecondsUntil(r.since + idleLimit));
    }
    const int ready = ::poll(fds.data(), fds.size(), std::max(waitMs, 1));
    if (ready < 0) continue;  // a signal
    if (fds[0].revents & POLLIN) {
      // A request was served (its thread is reaped above) or close() wants us to stop.
      char bytes[64];
      while (::read(wakeFds_[0], bytes, sizeof bytes) > 0) {
      }
    }
    // Backwards, so that the entry moved into a finished one's place was looked at already.
    for (size_t i = reading_.size(); i-- > 0;) {
      if (!fds[2 + i].revents) continue;
      if (readSome(reading_[i])) {
        reading_[i] = std::move(reading_.back());
        reading_.pop_back();
      }
    }
    if (!(fds[1].revents & POLLIN)) continue;
    while (reading_.size() < static_cast<size_t>(maxReading)) {
      sockaddr_in addr{};
      socklen_t len = sizeof addr;
      const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len,
                               SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // Out of descriptors: the silent clients make room for the next one.
          outOfDescriptors = true;
          std::this_thread::sleep_for(50ms);
        }
        break;
      }
      Reading& r = reading_.emplace_back();
      r.fd = fd;
      r.peer = peerName(addr);
      r.since = Clock::now();
      ++readingCount_;
      // The client may have sent its request with the connection.
      if (readSome(r)) reading_.pop_back();
    }
  }
  for (Reading& r : reading_) dropUnanswered(r, "the server closed");
  reading_.clear();
}

void TcpServer::serve(Connection& c) {
  const int fd = c.fd;
  // The reading thread polled it; the answer is sent the plain way, with a time limit.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const timeval sendTimeout{kRequestTimeoutMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  std::optional<std::string> response;
  try {
    response = handler_(c.request, c.peer);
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
  wake();
}

void TcpServer::close(const std::function<void()>& whileWaiting) {
  if (!active()) return;
  stopping_ = true;
  wake();
  if (readThread_.joinable()) readThread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  std::unique_lock<std::mutex> lock(mutex_);
  // Requests not yet begun are dropped; the others are woken from their send, and a handler
  // waiting for a solve sees stopping().
  for (Connection* c : waiting_) {
    ::close(c->fd);
    c->fd = -1;
    c->done = true;
  }
  waiting_.clear();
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
