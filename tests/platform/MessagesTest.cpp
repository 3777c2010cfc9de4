#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace qd {
namespace {

// Every name has a text of its own: a name that shows another name's text (a slip in the
// table) or an empty box would go unnoticed by the callers' tests of a few messages each.
TEST(Messages, EveryNameHasItsOwnText) {
  std::set<std::string_view> seen;
  for (int i = 0; i < kMessageCount; ++i) {
    const std::string_view text = messageText(static_cast<Message>(i));
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_TRUE(seen.insert(text).second) << "message " << i << " repeats \"" << text << "\"";
  }
  EXPECT_EQ(seen.size(), 49u);
}

TEST(Messages, NamesPickTheirTexts) {
  const struct {
    Message message;
    const char* text;
  } cases[] = {
      {Message::kBusy, "Quadrelle is busy. Please wait."},
      {Message::kRamYouOnlyHave, "You only have"},
      {Message::kRamNeedAtLeast,
       " MB of RAM installed on your machine. You need at least 90 MB. The program will exit."},
      {Message::kCubeUnsolvable, "Cube cannot be solved. Missing or wrong facelet colors!"},
      {Message::kRedOrangeUnclear, "Could not distinguish some red and and orange facelets."},
      {Message::kTooManyBlue, "Too many blue faclets."},
  };
  for (const auto& c : cases) EXPECT_EQ(messageText(c.message), c.text);
}

TEST(Messages, AValueWithoutANameIsAnError) {
  EXPECT_THROW(messageText(static_cast<Message>(kMessageCount)), std::out_of_range);
  EXPECT_THROW(messageText(static_cast<Message>(-1)), std::out_of_range);
}

}  // namespace
}  // namespace qd
