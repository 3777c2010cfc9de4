// Keys through the X server: every key of the table has a keysym, no display means a message
// and no crash, and on a real (virtual) X server the typed text arrives in a Qt line edit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/QtMainLoop.h"
#include "keyboard/KeyTable.h"
#include "keyboard/KeyboardOutput.h"
#include "keyboard/WaitClock.h"
#include "x11/X11KeySender.h"

namespace qd {
namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(X11KeySender, EveryKeyThatCanBeTypedHasAKeysym) {
  for (int c = 32; c <= 126; ++c) {
    const auto key = keyForChar(static_cast<char>(c));
    ASSERT_TRUE(key);
    EXPECT_NE(keysymForKey(key->key), 0u) << static_cast<char>(c);
  }
  for (int key : {kVkBack, kVkTab, kVkReturn, kVkShift}) EXPECT_NE(keysymForKey(key), 0u) << key;
  EXPECT_EQ(keysymForKey(0), 0u);
  EXPECT_EQ(keysymForKey(255), 0u);
}

TEST(X11KeySender, WithoutADisplayItSaysWhyAndSendsNothing) {
  struct Case {
    const char* display;
    const char* wayland;
    std::string reason;
  } cases[] = {
      {nullptr, nullptr,
       "Keys cannot be typed into other programs: no X display is set (DISPLAY is empty). "
       "Nothing was typed."},
      {"", "wayland-0",
       "Keys cannot be typed into other programs: this Wayland session has no X display "
       "(XWayland is not running). Nothing was typed."},
      {":4711", nullptr,
       "Keys cannot be typed into other programs: the X display \":4711\" cannot be opened. "
       "Nothing was typed."},
  };
  for (const Case& c : cases) {
    EnvGuard env;
    env.set("DISPLAY", c.display);
    env.set("WAYLAND_DISPLAY", c.wayland);
    X11KeySender sender;
    EXPECT_EQ(sender.unavailableReason(), c.reason);
    sender.keyDown(65);
    sender.keyUp(65);
    EXPECT_EQ(sender.missingKeys(), 0);
  }
}

// An Xvfb of its own, on a display number it picks itself.
class Xvfb {
 public:
  // Empty when it runs; otherwise why not.
  std::string start() {
    std::string binary;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
      if (std::filesystem::exists(std::string(dir) + "/Xvfb")) binary = std::string(dir) + "/Xvfb";
    if (binary.empty()) return "Xvfb is not installed";
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_ = ::fork();
    if (pid_ < 0) return "no fork";
    if (pid_ == 0) {
      ::close(fds[0]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 30000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return "Xvfb did not start";
    display_ = ":" + number;
    return {};
  }
  const std::string& display() const { return display_; }
  ~Xvfb() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

bool runUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(20000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(X11KeySender, TypedTextReachesAQtLineEditOnARealXServer) {
  Xvfb server;
  if (const std::string why = server.start(); !why.empty())
    GTEST_SKIP() << why << ": typing into a real window is not checked";
  EnvGuard env;
  env.set("DISPLAY", server.display().c_str());
  env.set("QT_QPA_PLATFORM", "xcb");

  X11KeySender sender;
  if (const std::string why = sender.unavailableReason(); !why.empty()) {
    if (why.find("XTEST") != std::string::npos) GTEST_SKIP() << why;
    FAIL() << why;
  }

  int argc = 1;
  char name[] = "x11_keys_tests";
  char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  {
    QLineEdit edit;
    int returns = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
    edit.show();
    ASSERT_TRUE(runUntil([&] {
      edit.activateWindow();
      edit.setFocus();
      return edit.isActiveWindow() && edit.hasFocus();
    })) << "the line edit never got the keyboard focus";

    QtMainLoop loop;
    SteadyWaitClock clock;
    KeyboardOutput out(sender, &loop, clock);
    // Every printable character, through the keymap of the running server.
    std::string all;
    for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
    EXPECT_TRUE(out.TypeText(all, 0));
    EXPECT_TRUE(runUntil([&] { return edit.text().toStdString() == all; }))
        << "typed: " << edit.text().toStdString();

    // A backspace takes the last character back; CR LF and a lone LF are one Enter each.
    edit.clear();
    EXPECT_TRUE(out.TypeText("A-bx\by\r\nz\n", 1));
    EXPECT_TRUE(runUntil([&] { return edit.text() == QStringLiteral("A-byz") && returns == 2; }))
        << "typed: " << edit.text().toStdString() << ", returns: " << returns;
    EXPECT_EQ(sender.missingKeys(), 0);
  }
  app.reset();
}

}  // namespace
}  // namespace qd
