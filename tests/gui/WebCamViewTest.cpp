// The "Web Cam" page on the real widgets, with no camera: it opens and says so, and a folder of
// face images ("Images from folder...") feeds the real frame handler through the "Webcam"
// window until the cube is in the list.
#include "gui/WebCamView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "cube/CubiCube.h"
#include "gui/CaptureDialogs.h"
#include "gui/CaptureSource.h"
#include "gui/CaptureWindow.h"
#include "gui/WindowFixture.h"
#include "support/CubeSetup.h"
#include "support/ScanFrames.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 6> kScheme = {kScanWhite,  kScanRed,    kScanGreen,
                                        kScanYellow, kScanOrange, kScanBlue};

class WebCamViewTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    test::ensureCubeTables();
    MainWindowFixture::SetUp();
    ASSERT_TRUE(ready());
    folder = configDir / "faces";
    fs::create_directories(folder);
    page().chooseFolder = [this] { return QString::fromStdString(folder.string()); };
  }
  WebCamView& page() { return window->webCamView(); }
  int folderEntry() { return page().deviceBox()->count() - 1; }

  // The six frames of the cube in the page's scan order, named so that they play in it.
  void writeFaces(const FaceletCube& cube) {
    std::mt19937 rng(12);
    int n = 0;
    for (int face : {5, 4, 2, 1, 0, 3}) {
      const RgbImage frame =
          test::renderFace(test::asScanned(test::faceColors(cube, face, kScheme), face), {}, rng);
      QImage image(frame.rgb.data(), frame.width, frame.height, frame.width * 3,
                   QImage::Format_RGB888);
      ASSERT_TRUE(image.save(QString::fromStdString(
          (folder / (std::to_string(n++) + "-" + "URFDLB"[face] + ".png")).string())));
    }
  }

  fs::path folder;
};

TEST_F(WebCamViewTest, WithoutACameraThePageOpensAndSaysSo) {
  QTabWidget* pages = window->pages();
  ASSERT_EQ(pages->tabText(2), "Web Cam");
  auto* scroll = qobject_cast<QScrollArea*>(pages->widget(2));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->widget(), &page());
  EXPECT_EQ(page().deviceBox()->itemText(folderEntry()), "Images from folder...");
  EXPECT_EQ(page().deviceBox()->currentIndex(), -1);
  for (QPushButton* b :
       {page().scanButton(), page().transferButton(), page().configButton(), page().formatButton()})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  if (page().deviceBox()->itemText(0) != WebCamView::kNoDevice) GTEST_SKIP() << "a camera is here";
  EXPECT_TRUE(page().noDeviceLabel()->isVisibleTo(&page()));
  // Choosing the message is no choice.
  page().selectDevice(0);
  EXPECT_FALSE(page().scanButton()->isEnabled());
  EXPECT_FALSE(page().captureWindow()->isVisible());
  // Interactive is the default: the preview and samples show, the red/orange split does not.
  EXPECT_TRUE(page().previewGroup()->isVisibleTo(&page()));
  EXPECT_FALSE(page().distanceGroup()->isVisibleTo(&page()));
  page().modeButton(true)->click();
  EXPECT_TRUE(page().distanceGroup()->isVisibleTo(&page()));
  EXPECT_FALSE(page().samplesGroup()->isVisibleTo(&page()));
}

TEST_F(WebCamViewTest, AFolderOfFaceImagesIsScannedIntoTheList) {
  std::mt19937 rng(30);
  FaceletCube cube;
  cube.fromCubieCube(test::randomCube(rng));
  writeFaces(cube);
  MainControl& c = window->control();
  page().modeButton(true)->click();  // Automatic
  // "?connect" with the folder's index chooses it as the box does.
  loop->postMessage(MsgSelectCaptureDevice, folderEntry());
  ASSERT_TRUE(runUntil([&] { return page().captureWindow()->isVisible(); }));
  EXPECT_EQ(page().captureWindow()->windowTitle().toStdString(), folder.string());
  EXPECT_EQ(page().captureWindow()->bitmap().size(), QSize(320, 240));
  EXPECT_TRUE(page().scanButton()->isEnabled());
  EXPECT_TRUE(page().captureRunning());
  // The first frame (face B) went through the frame handler.
  EXPECT_GE(c.scanner.live().hue[49], 125);  // B's centre is blue
  EXPECT_LT(c.scanner.live().hue[49], 220);

  for (int n = 0; n < 6; ++n) page().scanButton()->click();
  ASSERT_TRUE(page().transferButton()->isEnabled());
  page().transferButton()->click();
  ASSERT_EQ(c.list.count(), 1);
  EXPECT_EQ(c.list.entry(0).facelets, cube.facelets);
  EXPECT_EQ(c.scanner.scanStatus, "Done!");
  EXPECT_EQ(c.options.colorScheme[0], 0xFFFFFFu);  // U is drawn white everywhere now
  EXPECT_EQ(window->pages()->currentIndex(), 0);   // the Facelet Editor page
  EXPECT_FALSE(page().transferButton()->isEnabled());

  // The running stream keeps the main window open; closing the Webcam window stops it.
  std::string said;
  whenBoxOpens([&](QMessageBox& box) {
    said = box.text().toStdString();
    box.button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(c.Close());
  EXPECT_EQ(said, "Please close the Web Cam Window before closing Quadrelle.");
  page().captureWindow()->close();
  EXPECT_FALSE(page().captureRunning());
  EXPECT_FALSE(page().scanButton()->isEnabled());
  EXPECT_EQ(page().deviceBox()->currentIndex(), -1);
  // Choosing the folder again starts the frames again.
  page().selectDevice(folderEntry());
  EXPECT_TRUE(page().captureRunning());
  page().closeCapture();
}

// The Webcam window's keys move the grid; its right-button menu takes a sample from the square
// under the pointer, and the page counts it.
TEST_F(WebCamViewTest, GridKeysAndTheSampleMenuOfTheWebcamWindow) {
  FaceletCube cube;
  writeFaces(cube);
  page().selectDevice(folderEntry());
  ASSERT_TRUE(page().captureRunning());
  CaptureWindow* w = page().captureWindow();
  MainControl& c = window->control();
  for (auto [key, mods, x, y] :
       {std::tuple{Qt::Key_X, Qt::NoModifier, 6, 5}, {Qt::Key_Y, Qt::ControlModifier, 6, 4}}) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    EXPECT_EQ(c.scanner.gridPitchX(), x);
    EXPECT_EQ(c.scanner.gridPitchY(), y);
  }
  // The centre square stays where it was whatever the pitch.
  const ScanSquare centre = gridSquare(320, 240, 6, 4, 1, 1);
  const QPointF at(centre.x + centre.h, centre.y + centre.h);
  QMouseEvent right(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(w, &right);
  ASSERT_TRUE(runUntil([&] { return w->sampleMenu()->isVisible(); }));
  EXPECT_EQ(w->sampleMenu()->actions()[0]->text(), "Red Sample");
  EXPECT_EQ(w->sampleMenu()->actions()[1]->text(), "Orange Sample");
  w->sampleMenu()->actions()[0]->trigger();
  w->sampleMenu()->hide();
  qobject_cast<FolderSource*>(page().captureSource())->nextFrame();
  EXPECT_EQ(c.scanner.sampleCount(SampleColor::kRed), 1);
  ASSERT_TRUE(runUntil([&] { return c.sampleRedCaption == "Red: 1"; }));
  const auto* red = page().samplesGroup()->findChildren<QLabel*>()[0];
  EXPECT_EQ(red->text(), "Red: 1");
  page().closeCapture();
}

// A folder's picture stays until "Scan" stores it. A face chosen with its button measures the
// picture on screen again, so the scan stores what is shown, not what the face held before.
TEST_F(WebCamViewTest, AFolderPictureWaitsForScanAndIsMeasuredForTheChosenFace) {
  FaceletCube cube;
  writeFaces(cube);
  MainControl& c = window->control();
  page().selectDevice(folderEntry());
  ASSERT_TRUE(page().captureRunning());
  auto* folder = qobject_cast<FolderSource*>(page().captureSource());
  ASSERT_NE(folder, nullptr);
  for (QTimer* t : folder->findChildren<QTimer*>())
    EXPECT_FALSE(t->isActive()) << "nothing advances the pictures by itself";
  const auto blue = [](int hue) { return hue >= 125 && hue < 220; };
  const auto orange = [](int hue) { return hue < 20; };
  ASSERT_TRUE(blue(c.scanner.live().hue[49]));  // the first picture, face B, on face B
  // The user holds the blue face up but chooses F: F is measured from this picture at once.
  ASSERT_FALSE(blue(c.scanner.live().hue[22]));
  page().faceButton(2)->click();
  EXPECT_EQ(c.scanner.currentFace(), 2);
  EXPECT_TRUE(blue(c.scanner.live().hue[22]));
  page().scanButton()->click();
  EXPECT_TRUE(blue(c.scanner.scannedValues().hue[22]));
  // Scan moved on to the next picture (face L, orange here) for the next face (R).
  EXPECT_EQ(c.scanner.currentFace(), 1);
  EXPECT_TRUE(orange(c.scanner.live().hue[13])) << c.scanner.live().hue[13];
  page().closeCapture();
}

// The Webcam window stays on top of the others: a box, and the device's dialogs, belong to it
// while it shows, or the box would open half hidden behind it.
TEST_F(WebCamViewTest, BoxesOpenAboveTheWebcamWindow) {
  FaceletCube cube;
  writeFaces(cube);
  page().selectDevice(folderEntry());
  ASSERT_TRUE(page().captureWindow()->isVisible());
  QWidget* parent = nullptr;
  bool onTop = false;
  whenBoxOpens([&](QMessageBox& box) {
    parent = box.parentWidget();
    onTop = box.windowFlags() & Qt::WindowStaysOnTopHint;
    box.button(QMessageBox::Ok)->click();
  });
  window->control().list.ui().messageBox("Please place a white facelet", "Web Cam",
                                         MsgIcon::Warning, MsgButtons::Ok);
  EXPECT_EQ(parent, page().captureWindow());
  EXPECT_TRUE(onTop);

  QWidget* dialogParent = nullptr;
  test::whenDialogOpens<FolderSettingsDialog>([&](FolderSettingsDialog& d) {
    dialogParent = d.parentWidget();
    d.reject();
  });
  page().configButton()->click();
  EXPECT_EQ(dialogParent, page().captureWindow());

  // With the window closed, boxes belong to the main window again.
  page().closeCapture();
  whenBoxOpens([&](QMessageBox& box) {
    parent = box.parentWidget();
    box.button(QMessageBox::Ok)->click();
  });
  window->control().list.ui().messageBox("x", "Web Cam", MsgIcon::Warning, MsgButtons::Ok);
  EXPECT_NE(parent, page().captureWindow());
}

// The folder's settings: the timer is an option, off at first; its title and texts fit.
TEST_F(WebCamViewTest, TheFolderSettingsOfferTheTimerAndFitTheirTexts) {
  FaceletCube cube;
  writeFaces(cube);
  page().selectDevice(folderEntry());
  auto* folder = qobject_cast<FolderSource*>(page().captureSource());
  ASSERT_NE(folder, nullptr);
  bool checkedAtFirst = true;
  int minimumWidth = 0, titleWidth = 0;
  QStringList cut;
  test::whenDialogOpens<FolderSettingsDialog>([&](FolderSettingsDialog& d) {
    checkedAtFirst = d.timedBox()->isChecked();
    QFont bold = d.font();
    bold.setBold(true);
    titleWidth = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
    minimumWidth = d.minimumWidth();
    for (QWidget* w : d.findChildren<QWidget*>()) {
      if (auto* box = qobject_cast<QCheckBox*>(w); box && box->width() < box->sizeHint().width())
        cut << box->text();
      if (auto* label = qobject_cast<QLabel*>(w);
          label && label->height() < label->heightForWidth(label->width()))
        cut << label->text();
    }
    d.timedBox()->setChecked(true);
    d.intervalBox()->setValue(800);
    d.accept();
  });
  page().configButton()->click();
  EXPECT_FALSE(checkedAtFirst);
  EXPECT_GE(minimumWidth, titleWidth + 100);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
  EXPECT_TRUE(folder->timed());
  EXPECT_EQ(folder->interval(), 800);
  bool running = false;
  for (QTimer* t : folder->findChildren<QTimer*>()) running |= t->isActive();
  EXPECT_TRUE(running);
  page().closeCapture();
}

TEST_F(WebCamViewTest, AFolderWithoutImagesCannotBeAFrameSource) {
  std::string said;
  whenBoxOpens([&](QMessageBox& box) {
    said = box.text().toStdString();
    box.button(QMessageBox::Ok)->click();
  });
  page().selectDevice(folderEntry());
  EXPECT_EQ(said.substr(0, 35), "Could not initialize capture device");
  EXPECT_FALSE(page().captureWindow()->isVisible());
  EXPECT_FALSE(page().scanButton()->isEnabled());
  EXPECT_EQ(page().deviceBox()->currentIndex(), -1);
}

}  // namespace
}  // namespace qd
