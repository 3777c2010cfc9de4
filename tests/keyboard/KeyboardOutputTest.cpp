// Typing through a recording sender: the US key table, Shift around shifted keys, the line ends,
// the characters without a key, and waits that keep the main loop running.
#include "keyboard/KeyboardOutput.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "keyboard/KeyTable.h"
#include "keyboard/KeyboardFakes.h"

namespace qd {
namespace {

TEST(KeyTable, CoversEveryPrintableCharacterWithItsOwnKey) {
  struct Case {
    char c;
    KeyStroke key;
  } cases[] = {
      {' ', {32, false}},  {'0', {48, false}},   {'9', {57, false}},  {'a', {65, false}},
      {'z', {90, false}},  {'A', {65, true}},    {'Z', {90, true}},   {'-', {189, false}},
      {'_', {189, true}},  {'!', {49, true}},    {')', {48, true}},   {'@', {50, true}},
      {'"', {222, true}},  {'\'', {222, false}}, {'`', {192, false}}, {'~', {192, true}},
      {';', {186, false}}, {':', {186, true}},   {'|', {220, true}},  {'\\', {220, false}},
      {'{', {219, true}},  {']', {221, false}},  {'<', {188, true}},  {'?', {191, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(keyForChar(c.c), c.key) << c.c;

  // No two characters share a key, and each of the 95 has one.
  std::set<std::pair<int, bool>> seen;
  for (int c = 32; c <= 126; ++c) {
    const auto key = keyForChar(static_cast<char>(c));
    ASSERT_TRUE(key) << c;
    EXPECT_TRUE(seen.insert({key->key, key->shift}).second) << static_cast<char>(c);
  }
  for (int c : {0, 8, 9, 10, 13, 31, 127, 128, 200, 255})
    EXPECT_FALSE(keyForChar(static_cast<char>(c))) << c;
}

class TypeTextTest : public testing::Test {
 protected:
  test::RecordingKeySender sender;
  test::FakeLoop loop;
  test::FakeClock clock{loop.now};
  KeyboardOutput out{sender, &loop, clock};
};

TEST_F(TypeTextTest, SendsEachKeyWithShiftAroundItAndOneReturnPerLineEnd) {
  struct Case {
    std::string text;
    std::string events;
    bool typed;
  } cases[] = {
      {"A-b", "+16 +65 -65 -16 +189 -189 +66 -66", true},
      {"a\r\nb", "+65 -65 +13 -13 +66 -66", true},
      {"a\nb", "+65 -65 +13 -13 +66 -66", true},
      {"\r\r", "+13 -13 +13 -13", true},
      {"\n\n", "+13 -13 +13 -13", true},
      {"\r\n\n", "+13 -13 +13 -13", true},
      {"\n\r", "+13 -13 +13 -13", true},
      {"x\ty\b", "+88 -88 +9 -9 +89 -89 +8 -8", true},
      // Characters without a key are left out; the rest still goes.
      {std::string("a\x01") + "b\xe9" + "c\x7f", "+65 -65 +66 -66 +67 -67", false},
      {"\x1b", "", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    sender.events.clear();
    EXPECT_EQ(out.TypeText(c.text, 0), c.typed) << c.text;
    EXPECT_EQ(sender.text(), c.events) << c.text;
  }
  // Without a delay nothing waits.
  EXPECT_EQ(loop.now, 0);
  EXPECT_EQ(loop.pendingRuns, 0);
}

TEST_F(TypeTextTest, WaitsBeforeEachKeyAndKeepsTheLoopRunning) {
  std::vector<std::pair<int64_t, size_t>> ranAt;  // time and keys sent so far
  loop.post([&] { ranAt.push_back({loop.now, sender.events.size()}); });
  // A timer of the window keeps firing while a long text is typed.
  int ticks = 0;
  loop.startTimer(25, [&] { ++ticks; });

  EXPECT_TRUE(out.TypeText("ab\r\nc", 2));
  // Four keys, 20 ms before each; CR LF is one key.
  EXPECT_EQ(loop.now, 80);
  EXPECT_EQ(sender.text(), "+65 -65 +66 -66 +13 -13 +67 -67");
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_EQ(ranAt[0], (std::pair<int64_t, size_t>{0, 0}));
  // Pending events are handled every 10 ms of the waits: at 30 ms and at 50 ms the timer is due.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(loop.pendingRuns, 8);

  // A character without a key does not wait.
  sender.events.clear();
  const int64_t before = loop.now;
  EXPECT_FALSE(out.TypeText("\x02\x03", 5));
  EXPECT_EQ(loop.now, before);
}

}  // namespace
}  // namespace qd
