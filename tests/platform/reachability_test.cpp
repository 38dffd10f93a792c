/*
 * Feeds route tables, as text in the layout Linux uses, to the two default-route parsers and
 * checks the verdict for each row. The parsers take a string, so no case depends on the network of
 * the machine running the tests. The last test swaps in a fake behind the static Reachability
 * calls.
 */
#include "platform/reachability.hpp"

#include <gtest/gtest.h>

#include "support/fresh_app.hpp"

namespace {

using platform::SystemReachability;

constexpr const char* kHeaderV4 =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(Reachability, AnUpDefaultRouteOutsideLoopbackMakesTheNetworkReachable) {
  // The flags column is hexadecimal: 0003 has the up bit 0001 set, 0002 lacks it, and 0201 is up
  // but also carries the reject bit 0200, so it must not count.
  const struct {
    const char* rows;
    bool reachable;
  } v4[] = {
      {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
      {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},  // subnet only
      {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},  // not up
      {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", false},  // reject
      {"", false},
      {"garbage line\n", false},
  };
  for (const auto& c : v4) {
    EXPECT_EQ(SystemReachability::HasDefaultRouteV4(std::string(kHeaderV4) + c.rows), c.reachable)
        << c.rows;
  }
  const std::string zeros(32, '0');
  // This table has no header line. The prefix length is hexadecimal too: the last row's 40 means
  // 64 bits, so it is no default route although it is up on eth0.
  const struct {
    std::string rows;
    bool reachable;
  } v6[] = {
      {zeros + " 00 " + zeros +
           " 00 fd000000000000000000000000000001 00000400 00000002 00000000 "
           "00000003     eth0\n",
       true},
      {zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200       lo\n",
       false},
      {"fe800000000000000000000000000000 40 " + zeros + " 00 " + zeros +
           " 00000100 00000002 00000000 00000001     eth0\n",
       false},
  };
  for (const auto& c : v6) {
    EXPECT_EQ(SystemReachability::HasDefaultRouteV6(c.rows), c.reachable) << c.rows;
  }
}

class ReachabilityFake : public test_support::FreshApp {};

TEST_F(ReachabilityFake, AnswersWhatItIsToldAndCountsTheQuestions) {
  platform::FakeReachability& fake = platform::Reachability::InstallFake(false);
  EXPECT_FALSE(platform::Reachability::IsReachable());
  fake.SetReachable(true);
  EXPECT_TRUE(platform::Reachability::IsReachable());
  // One query per IsReachable call; SetReachable does not count.
  EXPECT_EQ(fake.queries(), 2);
  EXPECT_EQ(platform::Reachability::GetFake(), &fake);
}

}  // namespace
