// Feeds arbitrary bytes to the score server's path router and query reader
// (the first line split into a method and a path, the rest as offset and
// limit), and checks what they accept: weeks and ids in range, names
// decoded without NUL, and a name found again from its own escaped path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/routes.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Escaped(const std::string& text) {
  std::string out;
  char hex[4];
  for (const unsigned char c : text) {
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    out += hex;
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace scores_server;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t space = input.find(' '), newline = input.find('\n');
  const std::string method = input.substr(0, space);
  const std::string path = space == std::string::npos ? input : input.substr(space + 1, newline - space - 1);

  const Route route = RouteRequest(method, path);
  switch (route.endpoint) {
    case Endpoint::Submit:
    case Endpoint::Table:
    case Endpoint::Around:
    case Endpoint::Replay:
      Check(route.week >= 1 && route.week <= 999);
      break;
    default:
      break;
  }
  if (route.endpoint == Endpoint::Replay) Check(route.id >= 1);
  if (route.endpoint == Endpoint::Around) {
    Check(!route.name.empty() && route.name.find('\0') == std::string::npos);
    const Route again = RouteRequest("GET", "/v1/weeks/" + std::to_string(route.week) + "/scores/around/" + Escaped(route.name));
    Check(again.endpoint == Endpoint::Around && again.name == route.name);
  }

  std::string decoded;
  if (PercentDecode(input, decoded)) Check(decoded.size() <= input.size() && decoded.find('\0') == std::string::npos);

  if (newline != std::string::npos) {
    const std::string rest = input.substr(newline + 1);
    const size_t split = rest.find('&');
    long long offset = -1;
    int limit = -1;
    if (ReadPaging(rest.substr(0, split), split == std::string::npos ? "" : rest.substr(split + 1), 25, offset, limit))
      Check(offset >= 0 && offset <= 1000000000 && limit >= 1 && limit <= 100);
  }
  return 0;
}
