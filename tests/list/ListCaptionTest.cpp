// What the title bar says about the list: its file and whether it holds unsaved changes.
#include "list/ListTestSupport.h"
#include "list/ManeuverFiles.h"
#include "support/TestDir.h"

namespace qd::test {
namespace {

class ListCaptionTest : public ListTest {};

TEST_F(ListCaptionTest, TheTitleIsMarkedWhileTheListIsModified) {
  EXPECT_EQ(list.windowTitle(), "untitled.txt - Quadrelle 4.64");
  add(cubeOf("R U", "a"));
  ASSERT_TRUE(list.modified);
  EXPECT_EQ(list.windowTitle(), "*untitled.txt - Quadrelle 4.64");
  // The caption itself stays the program's text; only the title carries the marker.
  EXPECT_EQ(list.caption(), "untitled.txt - Quadrelle 4.64");

  const std::filesystem::path dir = freshTestDir("qd-caption");
  saveManeuverFile(list, dir / "cubes.txt");
  EXPECT_FALSE(list.modified);
  EXPECT_EQ(list.windowTitle(), "cubes.txt - Quadrelle 4.64");
  add(cubeOf("F", "b"));
  EXPECT_EQ(list.windowTitle(), "*cubes.txt - Quadrelle 4.64");
  std::filesystem::remove_all(dir);
}

TEST_F(ListCaptionTest, ClearingTheListLeavesAnUntitledUnmodifiedList) {
  struct Case {
    const char* what;
    bool modified;  // unsaved changes: the question is asked and answered Yes
  };
  for (const Case c : {Case{"saved list", false}, Case{"modified list", true}}) {
    SCOPED_TRACE(c.what);
    add(cubeOf("R", "a"));
    list.currentFileName = "dir/cubes.txt";
    list.resetCaption();
    list.modified = c.modified;
    if (c.modified) ui.queueAnswer(MsgAnswer::Yes);
    ASSERT_TRUE(list.ClearList(true));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.currentFileName, "untitled.txt");
    EXPECT_EQ(list.windowTitle(), "untitled.txt - Quadrelle 4.64");
    EXPECT_EQ(display.captions.back(), "untitled.txt - Quadrelle 4.64");
  }
}

TEST_F(ListCaptionTest, ARefusedClearKeepsTheFileAndTheMarker) {
  add(cubeOf("R", "a"));
  list.currentFileName = "dir/cubes.txt";
  list.resetCaption();
  ui.queueAnswer(MsgAnswer::No);
  EXPECT_FALSE(list.ClearList(true));
  EXPECT_EQ(list.currentFileName, "dir/cubes.txt");
  EXPECT_EQ(list.windowTitle(), "*cubes.txt - Quadrelle 4.64");
}

}  // namespace
}  // namespace qd::test
