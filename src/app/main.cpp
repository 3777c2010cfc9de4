// quadrelle: the window without arguments, a headless command with them.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/StartArguments.h"
#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"

#ifdef QUADRELLE_WITH_GUI
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "app/QtMainLoop.h"
#include "gui/ImageFile.h"
#include "gui/MainWindowView.h"
#include "platform/DataDir.h"
#endif

namespace {

#ifdef QUADRELLE_WITH_GUI
bool haveDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

// The window's icon: the theme's "quadrelle" when the program is installed; run from a build
// tree, where no theme has it, the icons of the source tree.
QIcon windowIcon() {
  QIcon icon = QIcon::fromTheme(QStringLiteral("quadrelle"));
  if (!icon.isNull()) return icon;
  const QString dir = QStringLiteral(QUADRELLE_SOURCE_ICON_DIR);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral("%1/hicolor/%2x%2/apps/quadrelle.png").arg(dir).arg(size);
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

// `file`, when given, is loaded into the list once the tables are there.
int runGui(int argc, char** argv, const std::optional<std::filesystem::path>& file) {
  // Qt would abort with a cryptic message; say what is missing and where to go instead.
  if (!haveDisplay()) {
    std::cerr << "quadrelle: the window needs a display (DISPLAY or WAYLAND_DISPLAY is unset); "
                 "run 'quadrelle --help' for the headless commands.\n";
    return qd::cli::ExitFailure;
  }
  QApplication app(argc, argv);
  // The installed desktop entry and icon (quadrelle.desktop, hicolor "quadrelle") belong to
  // this window: the desktop shows them in its task bar and switcher.
  QGuiApplication::setDesktopFileName(QStringLiteral("quadrelle"));
  QApplication::setWindowIcon(windowIcon());
  qd::QtMainLoop loop;
  qd::MainLoop::setApp(&loop);
  qd::MainControlSetup setup;
  try {
    setup.dataDir = qd::resolveDataDir();
    setup.configDir = qd::resolveConfigDir();
  } catch (const qd::DataDirError& e) {
    std::cerr << "quadrelle: " << e.what() << "\n";
    return qd::cli::ExitFailure;
  }
  int rc = 0;
  {
    qd::MainWindowView window(loop, std::move(setup));
    if (file) window.openAfterStartUp(std::filesystem::absolute(*file));
    window.show();
    rc = app.exec();
  }
  qd::MainLoop::setApp(nullptr);
  return rc;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QUADRELLE_WITH_GUI
  if (argc <= 1) return runGui(argc, argv, std::nullopt);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUADRELLE_WITH_GUI
  // QImage needs no application object for reading files.
  const qd::cli::CommandRegistry commands = qd::cli::builtinCommands(qd::readRgbImage);
  if (const auto file = qd::maneuverFileToOpen(args, commands)) {
    // Qt sees no arguments of ours.
    return runGui(1, argv, file);
  }
  return qd::cli::runCli(args, commands, std::cout, std::cerr);
#else
  return qd::cli::runCli(args, qd::cli::builtinCommands(), std::cout, std::cerr);
#endif
}
