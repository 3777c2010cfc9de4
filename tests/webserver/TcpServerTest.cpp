#include "webserver/TcpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "webserver/WebClient.h"

namespace qd {
namespace {

int threadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Waits (without any claim on speed) until the condition holds or a generous limit passes.
bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000 && !condition(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}

TEST(TcpServerTest, OneReadOfAtMost5001BytesUpToTheFirstZeroByte) {
  TcpServer server([](const std::string& request, const std::string&) {
    return std::optional<std::string>("got " + std::to_string(request.size()));
  });
  server.open(0, false);
  ASSERT_GT(server.port(), 0);
  EXPECT_EQ(test::exchange(server.port(), std::string(6000, 'a')), "got 5001");
  EXPECT_EQ(test::exchange(server.port(), std::string("GET /x\0tail", 11)), "got 6");
  EXPECT_EQ(test::exchange(server.port(), "\x01\xff\x80 binary"), "got 10");
  server.close();
  EXPECT_FALSE(server.active());
}

TEST(TcpServerTest, AnExceptionClosesTheConnectionUnansweredAndTheServerGoesOn) {
  std::mutex mutex;
  std::vector<std::string> errors;
  TcpServer server(
      [](const std::string& request, const std::string&) -> std::optional<std::string> {
        if (request == "fail") throw std::runtime_error("template missing");
        if (request == "quiet") return std::nullopt;
        return "ok";
      });
  server.onError = [&](const std::string& message) {
    std::lock_guard lock(mutex);
    errors.push_back(message);
  };
  server.open(0, false);
  EXPECT_EQ(test::exchange(server.port(), "fail"), "");
  EXPECT_EQ(test::exchange(server.port(), "quiet"), "");
  EXPECT_EQ(test::exchange(server.port(), "again"), "ok");
  server.close();
  EXPECT_EQ(errors, std::vector<std::string>{"template missing"});
}

TEST(TcpServerTest, ASilentClientHoldsUpNobodyAndClosingCutsIt) {
  std::atomic<int> unanswered{0};
  TcpServer server(
      [](const std::string&, const std::string&) { return std::optional<std::string>("ok"); });
  server.onNoRequest = [&](const std::string&, const std::string&) { ++unanswered; };
  server.open(0, false);
  test::WebConnection silent(server.port());
  EXPECT_EQ(test::exchange(server.port(), "hello"), "ok");
  ASSERT_TRUE(eventually([&] { return server.connections() == 1; }));
  server.close();
  EXPECT_EQ(silent.readAll(), "");
  EXPECT_EQ(unanswered, 1);
  EXPECT_EQ(server.connections(), 0);
}

TEST(TcpServerTest, EveryConnectionThreadEnds) {
  TcpServer server(
      [](const std::string&, const std::string&) { return std::optional<std::string>("ok"); });
  server.open(0, false);
  const int before = threadCount();
  std::vector<std::thread> clients;
  for (int i = 0; i < 20; ++i)
    clients.emplace_back([&] { EXPECT_EQ(test::exchange(server.port(), "x"), "ok"); });
  for (std::thread& t : clients) t.join();
  EXPECT_TRUE(eventually([&] { return server.connections() == 0 && threadCount() <= before; }))
      << threadCount() << " threads, " << before << " before";
  server.close();
}

TEST(TcpServerTest, APortInUseIsReportedAndTheServerStaysClosed) {
  const auto handler = [](const std::string&, const std::string&) {
    return std::optional<std::string>("ok");
  };
  TcpServer first(handler), second(handler);
  first.open(0, false);
  EXPECT_THROW(second.open(first.port(), false), std::system_error);
  EXPECT_FALSE(second.active());
  EXPECT_EQ(test::exchange(first.port(), "x"), "ok");
}

// Whether the server has closed the connection (without waiting for anything).
bool closedByServer(int fd) {
  char byte;
  const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

TEST(TcpServerTest, ARequestThatComesInPiecesIsReadWhole) {
  TcpServer server([](const std::string& request, const std::string&) {
    return std::optional<std::string>("got " + request);
  });
  server.open(0, false);
  const struct {
    std::vector<std::string> pieces;
    std::string request;
  } cases[] = {
      {{"GET /?getLast", " HTTP/1.0\r\n", "Host: x\r\n\r\n"},
       "GET /?getLast HTTP/1.0\r\nHost: x\r\n\r\n"},
      {{"GET / HTTP/1.0\n", "\n"}, "GET / HTTP/1.0\n\n"},
      // A POST's body, as its Content-Length announces it.
      {{"POST /api HTTP/1.1\r\nContent-Length: 7\r\n\r\n", "{\"a\"", ":1}"},
       "POST /api HTTP/1.1\r\nContent-Length: 7\r\n\r\n{\"a\":1}"},
  };
  for (const auto& c : cases) {
    test::WebConnection client(server.port());
    for (const std::string& piece : c.pieces) {
      client.send(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_EQ(client.readAll(), "got " + c.request);
  }
  server.close();
}

TEST(TcpServerTest, SilentClientsHoldNoThreadsFromTheOthers) {
  std::atomic<int> unanswered{0};
  TcpServer server(
      [](const std::string&, const std::string&) { return std::optional<std::string>("ok"); });
  server.onNoRequest = [&](const std::string&, const std::string&) { ++unanswered; };
  server.open(0, false);
  // More silent clients than requests are served at once.
  std::vector<std::unique_ptr<test::WebConnection>> silent;
  for (int i = 0; i < TcpServer::kMaxConnections + 16; ++i)
    silent.push_back(std::make_unique<test::WebConnection>(server.port()));
  ASSERT_TRUE(eventually([&] { return server.connections() == TcpServer::kMaxConnections + 16; }));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(test::exchange(server.port(), "GET / HTTP/1.0\r\n\r\n"), "ok");
  // Answered while every silent client still had its connection.
  for (const auto& s : silent) EXPECT_FALSE(closedByServer(s->fd()));
  EXPECT_EQ(unanswered, 0);
  server.close();
}

TEST(TcpServerTest, WhileOthersWaitASilentClientIsClosedAfterTwoSeconds) {
  std::mutex mutex;
  std::vector<std::string> why;
  TcpServer server(
      [](const std::string&, const std::string&) { return std::optional<std::string>("ok"); });
  server.onNoRequest = [&](const std::string&, const std::string& reason) {
    std::lock_guard lock(mutex);
    why.push_back(reason);
  };
  server.maxReading = 3;
  server.open(0, false);
  std::vector<std::unique_ptr<test::WebConnection>> silent;
  for (int i = 0; i < 3; ++i)
    silent.push_back(std::make_unique<test::WebConnection>(server.port()));
  ASSERT_TRUE(eventually([&] { return server.connections() == 3; }));
  // The house is full: this one waits in the listen queue until the silent ones make room.
  EXPECT_EQ(test::exchange(server.port(), "GET / HTTP/1.0\r\n\r\n"), "ok");
  for (const auto& s : silent) EXPECT_EQ(s->readAll(), "");
  // Not under the lock: close() reports the connections it drops through onNoRequest.
  std::vector<std::string> reasons;
  {
    std::lock_guard lock(mutex);
    reasons = why;
  }
  server.close();
  ASSERT_FALSE(reasons.empty());
  EXPECT_EQ(reasons[0], "nothing sent within 2 s while others waited");
}

}  // namespace
}  // namespace qd
