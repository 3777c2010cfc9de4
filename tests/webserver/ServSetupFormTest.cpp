#include "webserver/ServSetupForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "list/CubeList.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "settings/CubeIni.h"
#include "settings/IniFile.h"
#include "support/TestDir.h"
#include "webserver/WebClient.h"
#include "webserver/WebService.h"
#include "webserver/WebText.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// Gives each test an ini file in a fresh directory. Members are built in the order declared, so
// list_ has to stay below ui_ and loop_, which it is constructed from.
class ServSetupFormTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::freshTestDir("qd-servsetup"); }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path iniFile() const { return dir_ / kCubeIniName; }

  fs::path dir_;
  HeadlessMainLoop loop_;
  ScriptedUi ui_;
  CubeList list_{ui_, loop_};
};

TEST_F(ServSetupFormTest, StartsFromTheStoredSettingsOrTheirDefaults) {
  IniFile ini(iniFile());
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.FormCreate();
  EXPECT_EQ(form.portText, "8080");
  EXPECT_EQ(form.minTimeText, "5");
  EXPECT_EQ(form.maxCubesText, "100");
  EXPECT_FALSE(form.enableChecked);
  EXPECT_FALSE(form.allInterfacesChecked);
  EXPECT_FALSE(service.active());
  EXPECT_EQ(service.settings().faceImageBaseUrl, "/");
}

TEST_F(ServSetupFormTest, BadNumbersAreResetWithTheirMessagesAndKeepTheDialogOpen) {
  // Each field is checked on its own, and only a bad one goes back to its default. In the second
  // row port 64001 is one too high and becomes 8080, while 60 and 5000 are the upper ends of their
  // ranges and stay. Text that is no number, or empty, counts as out of range. Several bad fields
  // give one message each, in the order port, time, number.
  const struct {
    std::string port, minTime, maxCubes;
    std::vector<std::string> messages;
    std::string portAfter, minTimeAfter, maxCubesAfter;
  } cases[] = {
      {"80", "5", "100", {"Use Port Numbers from 100 to 64000"}, "8080", "5", "100"},
      {"64001", "60", "5000", {"Use Port Numbers from 100 to 64000"}, "8080", "60", "5000"},
      {"http", "1", "100", {"Use Port Numbers from 100 to 64000"}, "8080", "1", "100"},
      {"9000", "0", "100", {"Use a Time between 1 and 60 seconds"}, "9000", "5", "100"},
      {"9000",
       "61",
       "99",
       {"Use a Time between 1 and 60 seconds", "Use a Number between 100 and 5000"},
       "9000",
       "5",
       "100"},
      {"",
       "",
       "5001",
       {"Use Port Numbers from 100 to 64000", "Use a Time between 1 and 60 seconds",
        "Use a Number between 100 and 5000"},
       "8080",
       "5",
       "100"},
  };
  for (const auto& c : cases) {
    // The rows share one ini file, so a form starts from what the row before it wrote. That does
    // not matter to the result, because all three fields are overwritten below.
    IniFile ini(iniFile());
    WebService service(loop_, list_, ui_, {}, {});
    ServSetupForm form(ini, ui_, service);
    form.FormCreate();
    // Drops the calls of earlier rows, so the comparison below sees this row's messages only.
    ui_.clearCalls();
    form.portText = c.port;
    form.minTimeText = c.minTime;
    form.maxCubesText = c.maxCubes;
    EXPECT_FALSE(form.OKClick()) << c.port << " " << c.minTime << " " << c.maxCubes;
    EXPECT_EQ(ui_.messages(), c.messages);
    for (const UiCall& call : ui_.calls()) {
      EXPECT_EQ(call.title, "");
      EXPECT_EQ(call.icon, MsgIcon::Warning);
    }
    EXPECT_EQ(form.portText, c.portAfter);
    EXPECT_EQ(form.minTimeText, c.minTimeAfter);
    EXPECT_EQ(form.maxCubesText, c.maxCubesAfter);
    // Written in any case, with the values put back.
    const IniFile stored(iniFile());
    EXPECT_EQ(readCubeIni(stored, CubeIniKey::WebServerPort), std::stoi(c.portAfter));
    EXPECT_EQ(readCubeIni(stored, CubeIniKey::WebServerMinTime), std::stoi(c.minTimeAfter));
    EXPECT_EQ(readCubeIni(stored, CubeIniKey::WebServerMaxCubes), std::stoi(c.maxCubesAfter));
  }
}

TEST_F(ServSetupFormTest, GoodValuesAreKeptWrittenAndTheServerOpensWhenEnabled) {
  IniFile ini(iniFile());
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.FormCreate();
  // A port the system has free at the moment.
  int port;
  {
    // Opening port 0 lets the system pick the number. The inner block destroys the probe before
    // the service needs that port.
    TcpServer probe([](const std::string&, const std::string&) { return std::nullopt; });
    probe.open(0, false);
    port = probe.port();
  }
  form.portText = std::to_string(port);
  form.minTimeText = "7";
  form.maxCubesText = "250";
  form.CBEnableClick(true, false);
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_TRUE(form.OKClick());
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_EQ(form.portText, std::to_string(port));
  EXPECT_TRUE(service.active());
  EXPECT_EQ(service.port(), port);
  EXPECT_EQ(service.settings().minTime, 7);
  EXPECT_EQ(service.settings().maxCubes, 250);
  // The answer needs the main loop, which runs here meanwhile.
  auto answer = std::async(std::launch::async, [port] { return test::get(port, "?getLast"); });
  // The zero wait only polls the future, so this thread keeps running the loop. Calling get()
  // first would block the very loop the request is waiting for.
  loop_.runUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  EXPECT_EQ(answer.get(), pageForm("Buffer is empty!"));

  // A new IniFile is read so that the values come from the disk and not from the ini object the
  // form wrote through.
  const IniFile stored(iniFile());
  EXPECT_EQ(stored.readString("WebServer", "port"), std::to_string(port));
  EXPECT_EQ(stored.readString("WebServer", "minTime"), "7");
  EXPECT_EQ(stored.readString("WebServer", "maxCubes"), "250");
  EXPECT_EQ(stored.readString("WebServer", "enabled"), "1");
  EXPECT_EQ(stored.readString("WebServer", "allInterfaces"), "0");

  // Switched off: OK closes the socket.
  form.enableChecked = false;
  EXPECT_TRUE(form.OKClick());
  EXPECT_FALSE(service.active());
  EXPECT_EQ(IniFile(iniFile()).readString("WebServer", "enabled"), "0");

  // The next start opens it at once.
  IniFile again(iniFile());
  again.writeBool("WebServer", "enabled", true);
  WebService restarted(loop_, list_, ui_, {}, {});
  ServSetupForm next(again, ui_, restarted);
  // No OKClick is needed here: FormCreate alone opens the server, on the port stored by the first
  // OK, which the closed service has given up.
  next.FormCreate();
  EXPECT_TRUE(next.enableChecked);
  EXPECT_TRUE(restarted.active());
  EXPECT_EQ(restarted.port(), port);
}

TEST_F(ServSetupFormTest, APortInUseIsReportedAndKeepsTheDialogOpen) {
  TcpServer other([](const std::string&, const std::string&) { return std::nullopt; });
  other.open(0, false);
  IniFile ini(iniFile());
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.FormCreate();
  // The port is taken from a server that stays open for the whole test, so it passes as a number
  // and it is the opening that fails. The message then has the dialog's title, where the range
  // messages have an empty one.
  form.portText = std::to_string(other.port());
  form.enableChecked = true;
  EXPECT_FALSE(form.OKClick());
  EXPECT_FALSE(service.active());
  ASSERT_EQ(ui_.calls().size(), 1u);
  EXPECT_EQ(ui_.calls()[0].title, "Web Server Setup");
  EXPECT_NE(ui_.calls()[0].text.find(std::to_string(other.port())), std::string::npos);
}

TEST_F(ServSetupFormTest, APortInUseAtTheStartLeavesTheServerOffAndSaysSoOnceTheWindowIsUp) {
  TcpServer other([](const std::string&, const std::string&) { return std::nullopt; });
  other.open(0, false);
  IniFile ini(iniFile());
  ini.writeInteger("WebServer", "port", other.port());
  ini.writeBool("WebServer", "enabled", true);
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.FormCreate();
  // The window that would show a box is still being made.
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_FALSE(service.active());
  EXPECT_TRUE(form.enableChecked) << "the stored choice stays, for the next try";
  EXPECT_TRUE(form.startMessagePending());

  form.showStartMessage();
  ASSERT_EQ(ui_.calls().size(), 1u);
  EXPECT_EQ(ui_.calls()[0].title, "Web Server Setup");
  EXPECT_EQ(ui_.calls()[0].icon, MsgIcon::Error);
  const std::string& text = ui_.calls()[0].text;
  EXPECT_EQ(text.find("The web server could not listen on port " + std::to_string(other.port()) +
                      ": Address already in use.\nThe web server is off."),
            0u)
      << text;
  form.showStartMessage();
  EXPECT_EQ(ui_.calls().size(), 1u) << "said once";
  EXPECT_EQ(IniFile(iniFile()).readString("WebServer", "enabled"), "1");

  // A server that starts has nothing to say.
  ui_.clearCalls();
  IniFile free(dir_ / "free.ini");
  free.writeInteger("WebServer", "port", 0);
  free.writeBool("WebServer", "enabled", false);
  ServSetupForm quiet(free, ui_, service);
  quiet.FormCreate();
  quiet.showStartMessage();
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_FALSE(quiet.startMessagePending());
}

TEST_F(ServSetupFormTest, EnablingWhileAddAndSolveIsEnabledWarns) {
  IniFile ini(iniFile());
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.CBEnableClick(true, true);
  ASSERT_EQ(ui_.calls().size(), 1u);
  EXPECT_EQ(ui_.calls()[0].text,
            "Enable the Web Server only if you really use this feature.\r\nPlease read the "
            "documentation in the Help File.");
  EXPECT_EQ(ui_.calls()[0].title, "Web Server Setup");
  EXPECT_EQ(ui_.calls()[0].icon, MsgIcon::Warning);
  // Neither unticking nor ticking with the second argument false adds a warning, so the count
  // stays at 1.
  form.CBEnableClick(false, true);
  form.CBEnableClick(true, false);
  EXPECT_EQ(ui_.calls().size(), 1u);
  EXPECT_TRUE(form.enableChecked);
}

TEST_F(ServSetupFormTest, AllowedOriginsAreCheckedStoredAndGivenToTheService) {
  {
    IniFile ini(iniFile());
    WebService service(loop_, list_, ui_, {}, {});
    ServSetupForm form(ini, ui_, service);
    form.FormCreate();
    EXPECT_EQ(form.allowOriginsText, "");
    form.allowOriginsText = "https://app.example, http://localhost:3000 app.example/x";
    const size_t before = ui_.messages().size();
    EXPECT_FALSE(form.OKClick()) << "a bad origin keeps the dialog open";
    ASSERT_EQ(ui_.messages().size(), before + 1);
    EXPECT_NE(ui_.messages().back().find("app.example/x"), std::string::npos);
    EXPECT_EQ(form.allowOriginsText, "https://app.example http://localhost:3000");
    EXPECT_EQ(service.settings().allowedOrigins,
              (std::vector<std::string>{"https://app.example", "http://localhost:3000"}));
  }
  IniFile ini(iniFile());
  WebService service(loop_, list_, ui_, {}, {});
  ServSetupForm form(ini, ui_, service);
  form.FormCreate();
  EXPECT_EQ(form.allowOriginsText, "https://app.example http://localhost:3000");
  EXPECT_EQ(service.settings().maxOptimal, 1);
}

}  // namespace
}  // namespace qd
