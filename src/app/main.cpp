// quadrelle: the window without arguments, a headless command with them.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"

#ifdef QUADRELLE_WITH_GUI
#include <QApplication>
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

int runGui(int argc, char** argv) {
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
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quadrelle")));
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
  if (argc <= 1) return runGui(argc, argv);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef QUADRELLE_WITH_GUI
  // QImage needs no application object for reading files.
  return qd::cli::runCli(args, qd::cli::builtinCommands(qd::readRgbImage), std::cout, std::cerr);
#else
  return qd::cli::runCli(args, qd::cli::builtinCommands(), std::cout, std::cerr);
#endif
}
