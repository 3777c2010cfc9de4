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

}  // namespace
}  // namespace qd
