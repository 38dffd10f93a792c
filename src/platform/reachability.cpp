/*
 * Decides whether the machine has a usable default route from the kernel's IPv4 table and, if that
 * has none, the IPv6 one. Lines with too few fields or unreadable flags are skipped. No packet is
 * sent, so true does not mean that a given server answers.
 */
#include "platform/reachability.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: "unreachable" routes

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string f; in >> f;) out.push_back(f);
  return out;
}

// The whole text must be hex digits that fit an unsigned: "0x3" stops at the x and is rejected.
bool Hex(const std::string& s, unsigned& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && end == s.data() + s.size();
}

bool Usable(const std::string& iface, unsigned flags) {
  return iface != "lo" && (flags & kRouteUp) && !(flags & kRouteReject);
}

std::string ReadFile(const char* path) {
  // A file that cannot be opened gives an empty text, which both parsers take as no default route.
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool SystemReachability::HasDefaultRouteV4(std::string_view table) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
  std::istringstream in{std::string(table)};
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const auto f = Fields(line);
    unsigned flags = 0;
    if (f.size() < 8 || !Hex(f[3], flags)) continue;
    if (f[1] == "00000000" && f[7] == "00000000" && Usable(f[0], flags)) return true;
  }
  return false;
}

bool SystemReachability::HasDefaultRouteV6(std::string_view table) {
  // dest prefix src src-prefix next-hop metric refcnt use flags iface
  std::istringstream in{std::string(table)};
  // This table has no header, so its first line is already a route.
  for (std::string line; std::getline(in, line);) {
    const auto f = Fields(line);
    unsigned flags = 0;
    if (f.size() < 10 || !Hex(f[8], flags)) continue;
    if (f[0] == std::string(32, '0') && f[1] == "00" && Usable(f[9], flags)) return true;
  }
  return false;
}

bool SystemReachability::IsReachable() {
  return HasDefaultRouteV4(ReadFile("/proc/net/route")) ||
         HasDefaultRouteV6(ReadFile("/proc/net/ipv6_route"));
}

}  // namespace platform
