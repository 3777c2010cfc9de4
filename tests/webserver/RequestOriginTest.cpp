#include "webserver/RequestOrigin.h"

#include <gtest/gtest.h>

#include <string>

namespace qd {
namespace {

TEST(RequestOriginTest, OnlyThisServersOwnOriginIsItsOwn) {
  const OwnAddress own = ownAddress(8080, false);
  const struct {
    std::string origin;
    bool own;
  } cases[] = {
      {"http://127.0.0.1:8080", true},
      {"http://LOCALHOST:8080", true},
      {"http://[::1]:8080", true},
      {"http://127.0.0.1:8080/page.html?x=1", true},
      {"http://127.0.0.1", false},  // port 80
      {"https://127.0.0.1:8080", true},
      {"http://127.0.0.1:8081", false},
      {"http://127.0.0.1.evil.example:8080", false},
      {"http://evil.example:8080", false},
      {"http://127.0.0.1:8080@evil.example", false},
      {"null", false},
      {"file:///home/user/page.html", false},
      {"http://127.0.0.1:80800", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOwnOrigin(c.origin, own), c.own) << c.origin;
  EXPECT_TRUE(isOwnOrigin("http://localhost", ownAddress(80, false)));
}

TEST(RequestOriginTest, HeadersAreFoundInAnyCaseAndOnlyAmongTheHeaders) {
  const std::string request =
      "GET /?clear HTTP/1.1\r\nHost: x\r\nsec-fetch-site:  cross-site \r\n\r\nOrigin: body";
  EXPECT_EQ(headerValue(request, "Sec-Fetch-Site"), "cross-site");
  EXPECT_EQ(headerValue(request, "Origin"), std::nullopt);
  EXPECT_EQ(headerValue("Origin: http://x\r\n\r\n", "Origin"), std::nullopt)
      << "the request line is no header";
  EXPECT_TRUE(fromAnotherSite(request, ownAddress(8080, false)));
  EXPECT_FALSE(fromAnotherSite("GET / HTTP/1.0\r\nSec-Fetch-Site: same-origin\r\n\r\n",
                               ownAddress(8080, false)));
}

// A page whose site name was pointed at 127.0.0.1 after it loaded (DNS rebinding) sends its
// requests as same-origin ones, a GET without Origin and, if it asks, without Referer: its Host
// header still names the other site.
TEST(RequestOriginTest, AHostHeaderNamingAnotherSiteIsAnotherSite) {
  const OwnAddress own = ownAddress(8080, false);
  const struct {
    std::string host;
    bool foreign;
  } cases[] = {
      {"127.0.0.1:8080", false},
      {"localhost:8080", false},
      {"LOCALHOST", false},
      {"[::1]:8080", false},
      {"192.168.1.5:8080", false},
      {"localhost.:8080", false},
      {"evil.example:8080", true},
      {"evil.example", true},
      {"127.0.0.1.evil.example", true},
      {"[::1", true},
  };
  for (const auto& c : cases) {
    const std::string request =
        "GET /?clear HTTP/1.1\r\nHost: " + c.host + "\r\nSec-Fetch-Site: same-origin\r\n\r\n";
    EXPECT_EQ(fromAnotherSite(request, own), c.foreign) << c.host;
  }
  EXPECT_FALSE(fromAnotherSite("GET /?clear HTTP/1.0\r\n\r\n", own)) << "no Host at all";
  // On every interface, clients on the network may name the machine as they like.
  EXPECT_FALSE(fromAnotherSite("GET /?clear HTTP/1.1\r\nHost: mybox.local:8080\r\n\r\n",
                               ownAddress(8080, true)));
}

}  // namespace
}  // namespace qd
