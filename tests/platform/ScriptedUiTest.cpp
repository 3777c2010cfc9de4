#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace qd {
namespace {

// One row of the default-answer table. An empty defaultAnswer means that no default is set, so
// expected is then the safest button of the box.
struct AnswerCase {
  const char* name;
  MsgButtons buttons;
  std::optional<MsgAnswer> defaultAnswer;
  MsgAnswer expected;
};

class ScriptedUiDefault : public testing::TestWithParam<AnswerCase> {};

TEST_P(ScriptedUiDefault, AnswersWithTheDefaultOrTheSafestButton) {
  const AnswerCase& c = GetParam();
  ScriptedUi ui;
  ui.setDefaultAnswer(c.defaultAnswer);
  // Nothing is queued here, so the answer can come only from the default or from the fallback.
  // With YesNo and a default of Cancel, which that box lacks, the result is No.
  EXPECT_EQ(ui.messageBox("Save changes?", "Maneuver Window", MsgIcon::Question, c.buttons),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedUiDefault,
    testing::Values(
        AnswerCase{"OkOnly", MsgButtons::Ok, std::nullopt, MsgAnswer::Ok},
        AnswerCase{"OkCancelSafe", MsgButtons::OkCancel, std::nullopt, MsgAnswer::Cancel},
        AnswerCase{"YesNoSafe", MsgButtons::YesNo, std::nullopt, MsgAnswer::No},
        AnswerCase{"YesNoCancelSafe", MsgButtons::YesNoCancel, std::nullopt, MsgAnswer::Cancel},
        AnswerCase{"DefaultYes", MsgButtons::YesNoCancel, MsgAnswer::Yes, MsgAnswer::Yes},
        AnswerCase{"DefaultOk", MsgButtons::OkCancel, MsgAnswer::Ok, MsgAnswer::Ok},
        // A default the box does not offer falls back to the safest button.
        AnswerCase{"DefaultYesOnOkCancel", MsgButtons::OkCancel, MsgAnswer::Yes, MsgAnswer::Cancel},
        AnswerCase{"DefaultCancelOnYesNo", MsgButtons::YesNo, MsgAnswer::Cancel, MsgAnswer::No}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedUi, QueuedAnswersComeFirstInOrderAndAreChecked) {
  ScriptedUi ui;
  ui.setDefaultAnswer(MsgAnswer::Yes);
  ui.queueAnswer(MsgAnswer::No);
  ui.queueAnswer(MsgAnswer::Cancel);
  // This Yes meets the OkCancel box below. It is refused with an exception and not replaced by the
  // default, so a wrong script shows up at the call where it goes wrong.
  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_EQ(ui.messageBox("1", "", MsgIcon::None, MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(ui.messageBox("2", "", MsgIcon::None, MsgButtons::YesNoCancel), MsgAnswer::Cancel);
  // The script and the code disagree: the box has no Yes.
  EXPECT_THROW(ui.messageBox("3", "", MsgIcon::None, MsgButtons::OkCancel), std::logic_error);
  // The refused answer has left the queue too. Box 4 therefore finds the queue empty and gets the
  // default Yes.
  EXPECT_EQ(ui.unusedAnswers(), 0u);
  EXPECT_EQ(ui.messageBox("4", "", MsgIcon::None, MsgButtons::YesNo), MsgAnswer::Yes);
}

TEST(ScriptedUi, RecordsEveryCallWithItsDetails) {
  ScriptedUi ui;
  // The buttons argument is left out here; the check on calls[0].buttons pins its default to Ok.
  ui.messageBox("The definition of the facelet colors is incomplete!", "Facelet Editor",
                MsgIcon::Warning);
  ui.inputBox("Cube name", "Name:", "cube 1");
  ui.openFileDialog("Open", "Maneuver files (*.txt);;All files (*)");
  ui.saveFileDialog("Save as", "*.htm");
  ui.setClipboardText("R U R' U'");
  ui.messageBox("Done", "", MsgIcon::Information, MsgButtons::OkCancel);

  const auto& calls = ui.calls();
  // An assertion that ends the test, because the lines below index into the list. Dialogs that
  // were cancelled for lack of a script are still counted among the six.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, UiCall::Kind::MessageBox);
  EXPECT_EQ(calls[0].text, "The definition of the facelet colors is incomplete!");
  EXPECT_EQ(calls[0].title, "Facelet Editor");
  EXPECT_EQ(calls[0].icon, MsgIcon::Warning);
  EXPECT_EQ(calls[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(calls[1].kind, UiCall::Kind::InputBox);
  EXPECT_EQ(calls[1].title, "Cube name");
  EXPECT_EQ(calls[1].text, "Name:");
  EXPECT_EQ(calls[1].detail, "cube 1");
  EXPECT_EQ(calls[2].kind, UiCall::Kind::OpenFile);
  EXPECT_EQ(calls[2].detail, "Maneuver files (*.txt);;All files (*)");
  EXPECT_EQ(calls[3].kind, UiCall::Kind::SaveFile);
  EXPECT_EQ(calls[3].title, "Save as");
  EXPECT_EQ(calls[4].kind, UiCall::Kind::SetClipboard);
  // Only the texts of the two message boxes are listed, in call order; the prompt of the input box
  // is not among them.
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{
                               "The definition of the facelet colors is incomplete!", "Done"}));
  ui.clearCalls();
  EXPECT_TRUE(ui.calls().empty());
}

TEST(ScriptedUi, InputAndFileDialogsCancelUnlessScripted) {
  ScriptedUi ui;
  EXPECT_EQ(ui.inputBox("c", "p", "default"), std::nullopt);
  ui.setAcceptInputDefault(true);
  EXPECT_EQ(ui.inputBox("c", "p", "default"), "default");
  ui.queueInput("typed");
  // An empty optional in the queue is a scripted cancel. It must win even though accepting the
  // default text is switched on, so the second call below yields nothing and not "default".
  ui.queueInput(std::nullopt);
  EXPECT_EQ(ui.inputBox("c", "p", "default"), "typed");
  EXPECT_EQ(ui.inputBox("c", "p", "default"), std::nullopt);

  EXPECT_EQ(ui.openFileDialog("Open", "*"), std::nullopt);
  // Open and save dialogs draw from one file queue: the save dialog takes this path, and the open
  // dialog after it takes the scripted cancel.
  ui.queueFile(std::filesystem::path("/tmp/cubes.txt"));
  ui.queueFile(std::nullopt);
  EXPECT_EQ(ui.saveFileDialog("Save", "*"), std::filesystem::path("/tmp/cubes.txt"));
  EXPECT_EQ(ui.openFileDialog("Open", "*"), std::nullopt);
  EXPECT_EQ(ui.unusedAnswers(), 0u);
}

TEST(ScriptedUi, ClipboardKeepsTheLastText) {
  ScriptedUi ui;
  EXPECT_EQ(ui.clipboardText(), "");
  ui.setClipboardText("F2 B2");
  ui.setClipboardText("U D'");
  EXPECT_EQ(ui.clipboardText(), "U D'");
}

TEST(ScriptedUi, EchoesMessageBoxesWithTheirTitles) {
  ScriptedUi ui;
  std::ostringstream out;
  ui.setEcho(&out);
  ui.messageBox("Stop the running search first!", "Maneuver Window", MsgIcon::Warning);
  ui.messageBox("No title", "", MsgIcon::None);
  ui.inputBox("not", "echoed", "");
  EXPECT_EQ(out.str(), "Maneuver Window: Stop the running search first!\nNo title\n");
}

TEST(ScriptedUi, ACommandThatThrowsIsReportedInAnErrorBox) {
  ScriptedUi ui;
  EXPECT_TRUE(runShowingErrors(ui, [] {}));
  // A command that succeeds must leave no trace in the record, which also makes the error box
  // below calls()[0].
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_FALSE(runShowingErrors(ui, [] { throw std::runtime_error("cube.ini is read-only"); }));
  ASSERT_EQ(ui.messages(), std::vector<std::string>{"cube.ini is read-only"});
  EXPECT_EQ(ui.calls()[0].title, "Error");
  EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Error);
}

}  // namespace
}  // namespace qd
