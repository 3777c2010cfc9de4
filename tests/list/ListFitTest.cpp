// The scroll bar thumb and the search log hint, apart from any widget.
#include <gtest/gtest.h>

#include "list/ListGeometry.h"

namespace qd {
namespace {

TEST(ListFit, TheThumbIsAsLongAsTheVisiblePart) {
  struct Case {
    int count, paint;
  };
  // A few rows more than fit, and long lists: the clamped step used to give every list a
  // thumb of 3 % of the groove or less.
  for (const Case c : {Case{5, 400}, Case{8, 700}, Case{100, 500}, Case{100000, 600}}) {
    SCOPED_TRACE(c.count);
    const int content = contentHeight(c.count, c.paint, 0);
    const VerticalBar bar = verticalBar(content, c.paint, 0);
    const double thumb = double(bar.pageStep) / (kScrollRange + bar.pageStep);
    EXPECT_NEAR(thumb, double(c.paint) / content, 1e-4);
  }
}

TEST(ListFit, TheHorizontalOffsetFollowsTheContentWidthGiven) {
  EXPECT_EQ(scrollXForPosition(100, 100, 500, 650), 150);
  EXPECT_EQ(scrollXForPosition(100, 100, 500, 800), 300);
  EXPECT_EQ(scrollXForPosition(50, 100, 900, 800), 0);  // everything fits
}

TEST(ListFit, TheSearchLogHintHasOneLinePerDepth) {
  const struct {
    const char* log;
    const char* text;
  } cases[] = {
      {"Pruning Table Start Values: 9 9 9\rdepth 10: 0.1 s  nodes: 20\rdepth 11: 0.5 s  nodes: 90",
       "Pruning Table Start Values: 9 9 9\ndepth 10: 0.1 s  nodes: 20\ndepth 11: 0.5 s  nodes: 90"},
      {"a\r\nb", "a\nb"},
      {"", ""},
      {"one line", "one line"},
  };
  for (const auto& c : cases) EXPECT_EQ(searchLogText(c.log), c.text) << c.log;
}

}  // namespace
}  // namespace qd
