/*
 * Checks how ini text is parsed, how numbers and booleans are read from it, and how a write
 * changes the file. The fixture writes raw bytes, lets an IniFile work on them and compares the
 * resulting bytes or values. The later tests cover failure: a value that cannot be saved still
 * counts in memory, a path that cannot be read is left as it is, and names or values that would
 * spoil the format are refused.
 */
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = test::freshTestDir("qd-ini");
    file = dir / "cube.ini";
  }
  void TearDown() override {
    // Gives the owner full rights again first, since remove_all throws if it may not delete inside
    // the folder.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  // Binary mode keeps line ends exactly as given, so a test can tell \r\n from \n.
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  fs::path file;
};

TEST_F(IniFileTest, ReadsSectionsAndKeysWhateverTheirCaseAndSpacing) {
  write(
      "; settings\r\n"
      "stray=1\r\n"
      "[Two-Phase-Algorithm]\r\n"
      "  StopAt = 22 \r\n"
      "# comment=5\r\n"
      "TripleSearch=1\r\n"
      "[Other]\r\n"
      "stopAt=99\r\n");
  const IniFile ini(file);
  EXPECT_EQ(ini.readProblem(), "");
  // The line is "  StopAt = 22 \r\n": the blanks around name and value and the carriage return
  // must all be gone.
  EXPECT_EQ(ini.readString("two-phase-algorithm", "stopat"), "22");
  // The stopAt=99 under [Other] must not override this one.
  EXPECT_EQ(ini.readInteger("Two-Phase-Algorithm", "stopAt", 20), 22);
  EXPECT_TRUE(ini.readBool("Two-Phase-Algorithm", "TripleSearch", false));
  // Keys outside their section, comments and other sections do not leak in.
  EXPECT_FALSE(ini.readString("Two-Phase-Algorithm", "comment"));
  EXPECT_FALSE(ini.readString("Two-Phase-Algorithm", "stray"));
  EXPECT_EQ(ini.readInteger("Missing", "stopAt", 20), 20);
}

TEST(IniIntegerTest, ReadsDecimalAndHexadecimalAndRejectsTheRest) {
  // An empty optional means the text is rejected. Decimal text must fit an int, while hexadecimal
  // text may fill 32 bits and is read as a signed pattern: $FFFFFFFF gives -1, and $100000000
  // needs a 33rd bit and fails.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"255", 255},
      {"-7", -7},
      {"$FF0000", 0xFF0000},
      {"0x0080ff", 0x0080FF},
      {"$FFFFFFFF", -1},
      {" 12 ", 12},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", {}},
      {"-4294967295", {}},
      // The sign of a hexadecimal value negates its 32-bit reading.
      {"-$FFFFFFFF", 1},
      {"-0x7FFFFFFF", -2147483647},
      {"0x80000000", -2147483647 - 1},
      {"-0x80000000", {}},  // 2^31 fits no int
      {"-$80000000", {}},
      {"$100000000", {}},
      {"12a", {}},
      {"", {}},
      {"$", {}},
      {"1.5", {}},
      {"true", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseIniInteger(c.text), c.value) << c.text;
}

TEST_F(IniFileTest, UnreadableValuesTakeTheDefault) {
  write("[A]\nn=abc\nb=yes\nz=0\n");
  const IniFile ini(file);
  EXPECT_EQ(ini.readInteger("A", "n", 8), 8);
  // "yes" is not a boolean here. Asking with both defaults shows that the answer is the default
  // and not a reading of the text.
  EXPECT_TRUE(ini.readBool("A", "b", true));
  EXPECT_FALSE(ini.readBool("A", "b", false));
  // A stored 0 is a real value and beats the default true.
  EXPECT_FALSE(ini.readBool("A", "z", true));
}

TEST_F(IniFileTest, WritesKeepEveryOtherLineAndTheExactNames) {
  write("; mine\n[Color Scheme]\nucolor=255\nRColor=1\n\n[Autorun]\nnThreads=8\n");
  IniFile ini(file);
  // The section is found whatever its case and its header stays as it was, but the key line takes
  // the caller's spelling: ucolor becomes UColor.
  ini.writeInteger("COLOR SCHEME", "UColor", 16711680);  // replaced where it stands
  // The new key goes right after RColor, before the blank line that ends the section.
  ini.writeBool("Color Scheme", "NewKey", true);         // appended to the section
  ini.writeInteger("Faclet Editor", "AutoFix", 0);       // a new section at the end
  EXPECT_EQ(read(),
            "; mine\n[Color Scheme]\nUColor=16711680\nRColor=1\nNewKey=1\n\n[Autorun]\n"
            "nThreads=8\n\n[Faclet Editor]\nAutoFix=0\n");
  const IniFile again(file);
  EXPECT_EQ(again.readInteger("Color Scheme", "UColor", 0), 16711680);
  EXPECT_FALSE(again.readBool("Faclet Editor", "AutoFix", true));
}

TEST_F(IniFileTest, AMissingFileIsEmptyAndCreatedOnTheFirstWrite) {
  IniFile ini(file);
  EXPECT_EQ(ini.readProblem(), "");
  EXPECT_EQ(ini.readInteger("Autorun", "nThreads", 8), 8);
  // Reading alone must not create the file.
  EXPECT_FALSE(fs::exists(file));
  ini.writeInteger("Autorun", "nThreads", 4);
  // In an empty file the first section gets no blank line in front of it.
  EXPECT_EQ(read(), "[Autorun]\nnThreads=4\n");
}

TEST_F(IniFileTest, AFailedWriteKeepsTheValueAndSaysWhy) {
  IniFile ini(dir / "no-such-folder" / "cube.ini");
  EXPECT_THROW(ini.writeInteger("Autorun", "nThreads", 4), IniError);
  // The write threw because the folder is missing, yet the new value 4 is what this object goes on
  // returning.
  EXPECT_EQ(ini.readInteger("Autorun", "nThreads", 8), 4);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  fs::create_directories(file);  // a folder where the file should be
  IniFile ini(file);
  EXPECT_NE(ini.readProblem(), "");
  EXPECT_EQ(ini.readInteger("Autorun", "nThreads", 8), 8);
  try {
    ini.writeInteger("Autorun", "nThreads", 2);
    // Without this, a write that returned quietly would pass the test.
    ADD_FAILURE() << "the write should have been refused";
  } catch (const IniError& e) {
    EXPECT_NE(std::string(e.what()).find("not saved"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(file));
  // The refused value still holds in memory, although nothing was saved.
  EXPECT_EQ(ini.readInteger("Autorun", "nThreads", 8), 2);
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  IniFile ini(file);
  // A line break would split the value over two lines, and an equals sign in a key would move the
  // point where name and value part.
  EXPECT_THROW(ini.writeString("A", "k", "two\nlines"), IniError);
  EXPECT_THROW(ini.writeString("A", "k=v", "1"), IniError);
  EXPECT_THROW(ini.writeString("[A]", "k", "1"), IniError);
  EXPECT_THROW(ini.writeString("A", "", "1"), IniError);
  // Each call is refused before anything is written, so not even an empty file appears.
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace qd
