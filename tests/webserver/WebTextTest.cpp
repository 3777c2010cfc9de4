#include "webserver/WebText.h"

#include <gtest/gtest.h>

#include <string>

namespace qd {
namespace {

TEST(WebTextTest, PathIsTheTextBetweenGetAndHttpTrimmedWithoutOneSlash) {
  struct Case {
    std::string request;
    std::string path;
  } cases[] = {
      {"GET /?getLast HTTP/1.0\r\n\r\n", "?getLast"},
      {"GET   //faces/red1.gif  HTTP/1.1\r\nHost: x\r\n\r\n", "/faces/red1.gif"},
      {"GET \t/x\t HTTP", "x"},
      {"GET / HTTP/1.0", ""},
      {"POST /?getLast HTTP/1.0", ""},  // no GET
      {"GET /?getLast\r\n", ""},        // no HTTP
      {"HTTP GET /x", ""},              // HTTP before GET
      {"GETHTTP", ""},
      {"xxGET /a?b HTTP/1.0 GET /c HTTP", "a?b"},
  };
  for (const Case& c : cases) EXPECT_EQ(requestPath(c.request), c.path) << c.request;
}

TEST(WebTextTest, RequestTextEndsAtTheFirstZeroByte) {
  const std::string bytes("GET /a HTTP\0GET /b", 18);
  EXPECT_EQ(requestTextOf(bytes), "GET /a HTTP");
}

TEST(WebTextTest, ARequestIsWholeAtTheEndOfItsHeadersOrWhenNoneCanCome) {
  struct Case {
    std::string bytes;
    bool whole;
  } cases[] = {
      {"", false},
      {"G", false},
      {"GET /?getLast", false},
      {"GET /?getLast HTTP/1.0\r\n", false},
      {"GET /?getLast HTTP/1.0\r\nHost: x\r\n", false},
      {"GET /?getLast HTTP/1.0\r\n\r\n", true},
      {"GET / HTTP/1.0\n\n", true},
      {"\r\nGET / HTTP/1.0\r\n\r\n", true},
      {"POST /api HTTP/1.1\r\nContent-Length: 4\r\n\r\n{}", false},
      {"POST /api HTTP/1.1\r\ncontent-length: 4\r\n\r\n{\"\"}", true},
      {"POST /api HTTP/1.1\r\n\r\n", true},                          // no body announced
      {"POST /api HTTP/1.1\r\nContent-Length: 9000\r\n\r\n", true},  // too large to wait for
      {"POST /api HTTP/1.1\r\nContent-Length: x\r\n\r\n", true},
      {std::string(kMaxRequestBytes, 'A'), true},
      {std::string("GET /\0", 6), true},
      {"\x16\x03\x01", true},  // a TLS hello
      {"hello", true},         // no method in capitals
      {"get / HTTP/1.0", true},
      {"GET/", true},
  };
  for (const Case& c : cases) EXPECT_EQ(requestComplete(c.bytes), c.whole) << c.bytes;
}

TEST(WebTextTest, CommandsAreMatchedInTableOrder) {
  struct Case {
    std::string path;
    WebCommand command;
  } cases[] = {
      {"", WebCommand::Refuse},
      {"faces/red1.gif", WebCommand::File},
      {"faces/x.gif?m=1", WebCommand::File},  // files come before the face page
      {"?m=012345uuu", WebCommand::FacePage},
      {"?m=1?getLast", WebCommand::FacePage},
      {"?getLast", WebCommand::GetLast},
      {"?getlast", WebCommand::GetLast},
      {"?GETLAST", WebCommand::Solve},
      {"?status", WebCommand::Status},
      {"?Status?clear", WebCommand::Status},
      {"?connect7", WebCommand::Connect},
      {"?Connectx", WebCommand::Connect},
      {"?clear", WebCommand::Clear},
      {"?Clear", WebCommand::Clear},
      {"?scanU", WebCommand::Scan},
      {"?scan?transfer", WebCommand::Scan},
      {"?UUUUUUUUU", WebCommand::Solve},
      {"favicon.ico", WebCommand::Solve},
      {"?transfer", WebCommand::Transfer},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseCommand(c.path, true), c.command) << c.path;
  EXPECT_EQ(chooseCommand("?getLast", false), WebCommand::Refuse);
  EXPECT_EQ(chooseCommand("faces/red1.gif", false), WebCommand::Refuse);
}

TEST(WebTextTest, ResponseFormsAreExactBytes) {
  EXPECT_EQ(pageForm("R U"), "HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>\r\nR U\r\n</BODY></HTML>\r\n");
  EXPECT_EQ(invalidRequestPage(),
            "HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>\r\ninvalid request\r\n</BODY></HTML>\r\n");
  EXPECT_EQ(donePage(), "HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>\r\nDone!\r\n</BODY></HTML>\r\n");
  EXPECT_EQ(documentForm(std::string("GIF\0x", 5)),
            std::string("HTTP/1.0 200 OK\r\nLast-Modified: Mon, 15 Jan 2004 11:11:11 GMT\r\n\r\n") +
                std::string("GIF\0x", 5));
}

TEST(WebTextTest, LengthCommentGoesWithTheBlankBeforeIt) {
  EXPECT_EQ(withoutLengthComment("R U' F2  (3f)"), "R U' F2");
  EXPECT_EQ(withoutLengthComment("R U F D L B R U F D L B R U F D L B  (18f*)"),
            "R U F D L B R U F D L B R U F D L B");
  EXPECT_EQ(withoutLengthComment("R U' F2"), "R U' F2");
  EXPECT_EQ(withoutLengthComment(""), "");
  EXPECT_EQ(withoutLengthComment(" (0f)"), "");
  // Ten characters, no more: text after a long comment stays.
  EXPECT_EQ(withoutLengthComment("R  (1f) and more"), "R more");
}

TEST(WebTextTest, FacePageNeedsSixDigitsFromZeroToFiveAndSixtyThreeCharacters) {
  const std::string letters(54, 'u');
  EXPECT_EQ(facePageDigits("?m=012345" + letters), "012345");
  EXPECT_EQ(facePageDigits("?m=01234" + letters), std::nullopt);         // 62 characters
  EXPECT_EQ(facePageDigits("?m=012345" + letters + "u"), std::nullopt);  // 64
  EXPECT_EQ(facePageDigits("?m=012346" + letters), std::nullopt);
  EXPECT_EQ(facePageDigits("?m=01234a" + letters), std::nullopt);
  EXPECT_EQ(faceImageLines("?m=01234" + letters + "u", "/"), "");
}

TEST(WebTextTest, FacePageOfTheSolvedCubeShowsEachFaceInItsDigitsColour) {
  const std::string path = "?m=012345" + std::string(9, 'u') + std::string(9, 'r') +
                           std::string(9, 'f') + std::string(9, 'd') + std::string(9, 'l') +
                           std::string(9, 'b');
  const std::string lines = faceImageLines(path, "http://img.example/");
  std::vector<std::string> split;
  for (size_t at = 0; at < lines.size();) {
    const size_t end = lines.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    split.push_back(lines.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(split.size(), 54u);
  // The first and the last facelet of every group, and the one in the middle of U and R.
  EXPECT_EQ(split[0],
            "<img src=\"http://img.example/faces/red1.gif\" width=\"51\" height=\"20\" "
            "style=\"position:absolute; top:140px; left:140px;\">");
  EXPECT_EQ(split[4],
            "<img src=\"http://img.example/faces/red1.gif\" width=\"51\" height=\"20\" "
            "style=\"position:absolute; top:160px; left:150px;\">");
  EXPECT_EQ(split[13],
            "<img src=\"http://img.example/faces/green2.gif\" width=\"20\" height=\"49\" "
            "style=\"position:absolute; top:192px; left:210px;\">");
  const struct {
    int index;
    const char* colour;
    int shape, top, left;
  } spots[] = {
      {8, "red", 1, 180, 160},     {9, "green", 2, 182, 190},   {17, "green", 2, 202, 230},
      {18, "blue", 3, 200, 100},   {26, "blue", 3, 260, 160},   {27, "white", 3, 290, 100},
      {35, "white", 3, 350, 160},  {36, "orange", 3, 200, 10},  {44, "orange", 3, 260, 70},
      {45, "yellow", 3, 140, 250}, {53, "yellow", 3, 200, 310},
  };
  for (const auto& s : spots) {
    const std::string shape = s.shape == 1   ? "\" width=\"51\" height=\"20\""
                              : s.shape == 2 ? "\" width=\"20\" height=\"49\""
                                             : "\" width=\"31\" height=\"31\"";
    EXPECT_EQ(split[s.index], "<img src=\"http://img.example/faces/" + std::string(s.colour) +
                                  std::to_string(s.shape) + ".gif" + shape +
                                  " style=\"position:absolute; top:" + std::to_string(s.top) +
                                  "px; left:" + std::to_string(s.left) + "px;\">")
        << s.index;
  }
}

TEST(WebTextTest, FaceletLetterNamesTheFaceWhoseColourItShows) {
  // Digits: U yellow, R red, ...; the first facelet names R, so it shows R's colour (red).
  std::string path = "?m=501234" + std::string(54, 'u');
  path[9] = 'r';
  path[10] = 'x';  // names no face: no image
  const std::string lines = faceImageLines(path, "/");
  EXPECT_EQ(lines.rfind("<img src=\"/faces/red1.gif\"", 0), 0u);
  size_t count = 0;
  for (size_t at = lines.find("<img"); at != std::string::npos; at = lines.find("<img", at + 1))
    ++count;
  EXPECT_EQ(count, 53u);
  EXPECT_EQ(lines.find("\"/faces/yellow1.gif\" width=\"51\" height=\"20\" "
                       "style=\"position:absolute; top:140px; left:140px;\""),
            std::string::npos);
}

}  // namespace
}  // namespace qd
