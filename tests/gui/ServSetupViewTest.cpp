// "Web Server Setup" in the window: reached from the Options menu once the tables are there,
// refusing a bad port with its message and keeping a good one.
#include "gui/ServSetupView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "WindowFixture.h"
#include "settings/IniFile.h"

namespace qd::test {
namespace {

class ServSetupViewTest : public MainWindowFixture {};

TEST_F(ServSetupViewTest, Port80IsRefusedWithItsMessageAnd8080Kept) {
  QAction* item = window->action("Web Server...");
  ASSERT_NE(item, nullptr);
  QMenu* options = window->menuBar()->actions()[3]->menu();
  emit options->aboutToShow();
  EXPECT_FALSE(item->isEnabled()) << "the server needs the tables";
  ASSERT_TRUE(ready());
  emit options->aboutToShow();
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ServSetupView& view = window->webServerView();
  ASSERT_TRUE(view.isVisible());
  EXPECT_FALSE(view.isModal());
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Web Server Setup"));
  EXPECT_EQ(view.portEdit()->text(), QStringLiteral("8080"));
  EXPECT_FALSE(view.enableBox()->isChecked());
  EXPECT_FALSE(view.allInterfacesBox()->isChecked());

  view.portEdit()->setText(QStringLiteral("80"));
  view.minTimeEdit()->setText(QStringLiteral("12"));
  QString shown;
  whenBoxOpens([&](QMessageBox& box) {
    shown = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  view.OKClick();
  EXPECT_EQ(shown, QStringLiteral("Use Port Numbers from 100 to 64000"));
  EXPECT_EQ(view.portEdit()->text(), QStringLiteral("8080"));
  EXPECT_TRUE(view.isVisible()) << "the dialog stays open after a bad value";

  view.OKClick();
  EXPECT_FALSE(view.isVisible());
  EXPECT_FALSE(window->control().webService.active());
  const IniFile ini(configDir / "cube.ini");
  EXPECT_EQ(ini.readString("WebServer", "port"), "8080");
  EXPECT_EQ(ini.readString("WebServer", "minTime"), "12");
  EXPECT_EQ(ini.readString("WebServer", "enabled"), "0");
}

TEST_F(ServSetupViewTest, CancelHidesTheDialogAndKeepsTheSettings) {
  ASSERT_TRUE(ready());
  emit window->menuBar()->actions()[3]->menu()->aboutToShow();
  window->action("Web Server...")->trigger();
  ServSetupView& view = window->webServerView();
  ASSERT_TRUE(view.isVisible());
  auto* cancel = view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
  ASSERT_NE(cancel, nullptr);
  view.portEdit()->setText(QStringLiteral("9000"));
  view.minTimeEdit()->setText(QStringLiteral("30"));
  view.allInterfacesBox()->click();
  whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
  view.enableBox()->click();  // warns: "Add and Solve" is enabled
  cancel->click();
  EXPECT_FALSE(view.isVisible());
  EXPECT_FALSE(window->control().webService.active());
  EXPECT_EQ(window->control().webService.settings().port, 8080);
  EXPECT_FALSE(window->control().webService.settings().allInterfaces);
  const IniFile ini(configDir / "cube.ini");
  EXPECT_NE(ini.readString("WebServer", "port"), "9000");
  // Opened again, it shows the settings in force.
  window->action("Web Server...")->trigger();
  EXPECT_EQ(view.portEdit()->text(), QStringLiteral("8080"));
  EXPECT_EQ(view.minTimeEdit()->text(), QStringLiteral("5"));
  EXPECT_FALSE(view.enableBox()->isChecked());
  EXPECT_FALSE(view.allInterfacesBox()->isChecked());
  view.hide();
}

}  // namespace
}  // namespace qd::test
