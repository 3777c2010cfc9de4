/*
 * Sends mouse and key events to the facelet editor page and checks the cube behind it, which the
 * control's editor owns. Expected positions are mostly built by applying a maneuver to a fresh
 * cube, so the maneuver reader is the reference for buttons and typed text alike. Tests that add a
 * cube or open the centre twist dialog wait for ready() first; the others work without it. Where a
 * message box is expected, its answer is set up before the event that opens it.
 */
#include "gui/FaceletEditorView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <string>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverEntry.h"
#include "gui/QtCanvas.h"
#include "gui/WindowFixture.h"

namespace qd {
namespace {

class FaceletEditorViewTest : public test::MainWindowFixture {
 protected:
  FaceletEditorView& page() { return window->editorView(); }
  FaceletEditor& editor() { return window->control().editor; }
  // This is the editor's own cube, not a copy, so a test can write to it directly and bypass the
  // page.
  FaceletCube& cube() { return editor().cube; }

  // sendEvent returns after the widget has handled the event, so results can be checked at once.
  // No release follows, so clicks on the picture have to act on the press.
  void press(QWidget* w, QPoint at, Qt::MouseButton button,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, mods);
    QApplication::sendEvent(w, &e);
  }
  void release(QWidget* w, QPoint at, Qt::MouseButton button) {
    // Qt passes the button that changed apart from those still held, so a release names its button
    // but reports none as down.
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void typeManeuver(const QString& text) {
    page().maneuverEdit()->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page().maneuverEdit(), &enter);
  }
};

TEST_F(FaceletEditorViewTest, ClicksOnThePictureSetTheFaceletUnderThePointer) {
  page().autoFixBox()->click();  // off, so that nothing is completed behind the test's back
  EXPECT_FALSE(editor().autoFix);
  // Starting from an emptied picture, a colour found below can only come from a click.
  page().button("Empty")->click();
  QWidget* box = page().paintBox();
  // One point inside a sticker of every face, worked out from the picture's geometry.
  const struct {
    QPoint at;
    // Facelets are numbered nine to a face: 0, 17, 33, 38, 48 and 20 divided by 9 give 0, 1, 3, 4,
    // 5 and 2, so the six points lie on six different faces.
    int facelet;
  } points[] = {
      {{155, 10}, 0}, {{230, 85}, 17}, {{105, 225}, 33},
      {{75, 75}, 38}, {{255, 45}, 48}, {{165, 75}, 20},
  };
  editor().selectedColor = B;
  for (const auto& p : points) {
    press(box, p.at, Qt::LeftButton);
    EXPECT_EQ(cube().facelets[p.facelet], B) << p.facelet;
  }
  // The same facelet now takes three more states in turn, each replacing the last: Shift adds the
  // hatching to the colour, Ctrl sets the marker, and the right button frees it.
  press(box, {155, 10}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(cube().facelets[0], B + kHatched);
  press(box, {155, 10}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(cube().facelets[0], kMarkerFacelet);
  press(box, {155, 10}, Qt::RightButton);
  EXPECT_EQ(cube().facelets[0], kFreeFacelet);
  press(box, {135, 105}, Qt::LeftButton);  // the F centre picks its colour
  EXPECT_EQ(editor().selectedColor, F);

  // The colour picker over a centre, the paint bucket elsewhere (told apart by hot spot).
  const auto hotSpotAt = [box](QPoint at) {
    // A move without buttons is enough to update the cursor, which is read back straight after the
    // event.
    QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    return box->cursor().hotSpot();
  };
  const QPoint pipette = hotSpotAt({135, 105});
  const QPoint bucket = hotSpotAt({155, 10});
  EXPECT_NE(pipette, bucket);
  EXPECT_EQ(hotSpotAt({45, 105}), pipette);  // the L centre
  EXPECT_EQ(hotSpotAt({5, 5}), bucket);
}

TEST_F(FaceletEditorViewTest, AutoFixRepairsATwistedCornerAndSaysSo) {
  // The repair is under test, so auto-fix has to be on from the start.
  ASSERT_TRUE(editor().autoFix);
  const uint8_t* T = cornerFacelet[DFR];
  // Shifts the three colours of one corner by one place, (a, b, c) to (b, c, a). The piece stays
  // where it is, but the total twist of the cube is no longer valid.
  const uint8_t first = cube().facelets[T[0]];
  cube().facelets[T[0]] = cube().facelets[T[1]];
  cube().facelets[T[1]] = cube().facelets[T[2]];
  cube().facelets[T[2]] = first;
  QString shown;
  whenBoxOpens([&](QMessageBox& box) {
    shown = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  // Facelet 0 of this cube is already U, so the click changes no colour and only sets off the
  // check.
  editor().selectedColor = U;
  press(page().paintBox(), {155, 10}, Qt::LeftButton);
  // The twisted corner is DFR, yet the message names URF: the repair makes the total twist valid
  // and does not look for the corner that was turned.
  EXPECT_EQ(shown, QStringLiteral("Twist Error. The twist of the URF-Corner will be changed."));
  EXPECT_TRUE(cube().twistValid());
}

TEST_F(FaceletEditorViewTest, RightButtonOnRTurnsItAnticlockwiseOnce) {
  MoveButton* r = page().moveButton(R);
  const QPoint mid = r->rect().center();
  // Qt's own buttons react only to the left button, so the new caption and the pressed look have
  // to come from the move button itself.
  press(r, mid, Qt::RightButton);
  EXPECT_EQ(r->text(), QStringLiteral("R'"));
  EXPECT_TRUE(r->isDown());
  release(r, mid, Qt::RightButton);
  EXPECT_EQ(r->text(), QStringLiteral("R"));
  EXPECT_FALSE(r->isDown());
  FaceletCube want;
  ApplyManeuverText(want, "R'");
  EXPECT_EQ(cube().facelets, want.facelets);
  // R after R' cancels it, so the cube has to be solved again.
  r->click();  // a left click afterwards turns as usual
  EXPECT_EQ(cube().facelets, FaceletCube().facelets);
}

TEST_F(FaceletEditorViewTest, EnterAppliesTheTypedManeuver) {
  // The number after the bracket repeats the whole group, so this has to equal the eight moves
  // written out below.
  typeManeuver(QStringLiteral("(R U R' U')2"));
  FaceletCube want;
  ApplyManeuverText(want, "R U R' U' R U R' U'");
  EXPECT_EQ(cube().facelets, want.facelets);
  // Back to the solved cube; otherwise the next maneuver would be applied on top of this one.
  page().button("Clean")->click();
  // The two bytes are the UTF-8 form of a superscript two, which has to read as the plain digit in
  // F2.
  page().maneuverEdit()->setText(QString::fromUtf8("F\xC2\xB2"));
  page().button("Apply")->click();
  FaceletCube f2;
  ApplyManeuverText(f2, "F2");
  EXPECT_EQ(cube().facelets, f2.facelets);
}

TEST_F(FaceletEditorViewTest, AddAndSolveOfAScrambledCubeGivesASolvingManeuver) {
  ASSERT_TRUE(ready());
  const std::string scramble = "R U F' L2 D B' R2 U' F D2 L'";
  typeManeuver(QString::fromStdString(scramble));
  QPushButton* add = page().button("Add and Solve");
  ASSERT_TRUE(add->isEnabled());
  add->click();
  CubeList& list = window->control().list;
  ASSERT_EQ(list.count(), 1);
  // The solver works in the background, so the event loop runs until a first maneuver arrives.
  ASSERT_TRUE(runUntil([&] { return !list.entry(0).solverManeuver.empty(); }));
  // Works on a copy of the position, so the entry in the list is left as it was.
  FaceletCube replay = list.entry(0);
  ApplyManeuverText(replay, list.entry(0).solverManeuver);
  EXPECT_EQ(replay.facelets, FaceletCube().facelets) << list.entry(0).solverManeuver;
  // The search may still be looking for something shorter, so it is ended before the fixture goes
  // away.
  window->control().StopSearchForSelectedCubesClick();
}

TEST_F(FaceletEditorViewTest, AHalfDefinedPieceIsRefusedAsIncomplete) {
  ASSERT_TRUE(ready());
  press(page().paintBox(), {155, 10}, Qt::RightButton);  // one sticker of the ULB corner
  QString shown;
  whenBoxOpens([&](QMessageBox& box) {
    shown = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  page().button("Add and Solve")->click();
  EXPECT_EQ(shown, QStringLiteral("The definition of the facelet colors is incomplete!"));
  // The refused cube must not reach the list.
  EXPECT_EQ(window->control().list.count(), 0);
}

TEST_F(FaceletEditorViewTest, CentreTwistDialogFollowsTheParityRule) {
  ASSERT_TRUE(ready());
  // Centre twists count only in this mode, so it is set before the centre is clicked.
  cube().centerTwistMode = 1;
  press(page().paintBox(), {135, 105}, Qt::RightButton);  // the F centre
  CenterTwistsView* dialog = page().centerTwistsView();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Center Twists"));
  // While the dialog is open, the cube can be neither turned nor added.
  EXPECT_FALSE(page().moveButton(U)->isEnabled());
  EXPECT_FALSE(page().button("Add and Solve")->isEnabled());
  // On a solved cube the quarter turns of the centres have to add up to an even number. U alone
  // gives 1, so OK is off; with R at 3 the sum is 4 and OK comes on.
  dialog->radio(U, 1)->click();
  EXPECT_EQ(cube().centerTwists[U], 1);
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  dialog->radio(R, 3)->click();
  EXPECT_TRUE(dialog->okButton()->isEnabled());
  dialog->okButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(page().moveButton(U)->isEnabled());
  EXPECT_TRUE(page().button("Add and Solve")->isEnabled());

  // The Options menu opens it as well, but only while the cube counts centre twists.
  QAction* item = window->action("Edit Center Facelet Twists");
  // Menu 3, counted from 0, is Options. Its items are brought up to date when it is about to show,
  // so the signal is sent by hand without opening the menu.
  emit window->menuBar()->actions()[3]->menu()->aboutToShow();
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(dialog->isVisible());
  dialog->okButton()->click();
  cube().centerTwistMode = 0;
  emit window->menuBar()->actions()[3]->menu()->aboutToShow();
  EXPECT_FALSE(item->isEnabled());
}

TEST_F(FaceletEditorViewTest, CustomizedColourReachesTheSchemeAndCubeIni) {
  const ColorScheme& colorScheme = window->control().options.colorScheme;
  editor().selectedColor = D;
  // Stands in for the colour dialog, which would wait for a user, and checks that the current
  // colour is offered first.
  page().chooseColor = [&](const QColor& initial) -> std::optional<QColor> {
    EXPECT_EQ(initial, toQColor(colorScheme[D]));
    return QColor(0x11, 0x22, 0x33);
  };
  page().button("Customize Selected Color")->click();
  // The scheme keeps red in the lowest byte: red 0x11, green 0x22 and blue 0x33 become 0x332211.
  EXPECT_EQ(colorScheme[D], 0x332211u);
  // A fresh read of the file shows that the colour was written at once; a missing key would give
  // 0.
  EXPECT_EQ(IniFile(configDir / "cube.ini").readInteger("Color Scheme", "DColor", 0), 0x332211);
}

}  // namespace
}  // namespace qd
