// A thousand seeded classic matches through the real controller, the local player's turns
// played by autoplay and the results board closed by it, on a wallet small enough to go broke:
// the wallet is always the stored gold and never negative, no seat's gold is ever negative,
// every seat ends a settlement at max(0, its gold + its change), and every change the results
// board shows is what that seat's gold really moved.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "table_fixture.hpp"

namespace {

class TableGoldTest : public table_test::TableTest {
 protected:
  static PlayerRole& role() { return Singleton<PlayerRole>::Instance(); }
  // The gold as the store holds it (decrypted), leaving the wallet as it was.
  static int64_t StoredGold() {
    const int64_t held = role().m_lGold;
    role().InitGold();
    const int64_t stored = role().m_lGold;
    role().m_lGold = held;
    return stored;
  }
  std::array<int64_t, 4> Golds() {
    std::array<int64_t, 4> g{-1, -1, -1, -1};
    for (int s = 1; s < 4; ++s) {
      if (const SamPlayer* p = table().Player(s)) g[s] = p->g_lGold;
    }
    g[0] = role().GetGold();
    return g;
  }

  struct Totals {
    int matches = 0, floored = 0, blocksAtTheEnd = 0, aided = 0, toppedUp = 0;
  };

  // Plays `count` matches in `mode`; an empty string when every check held.
  std::string PlayMatches(int mode, int count, Totals& totals) {
    Enter(mode, 40000);
    SamController& t = table();
    if (Run(R"({"cmd":"autoplay","on":true})") != "") return "no autoplay";
    const double dt = 0.1;
    std::array<int64_t, 4> prev = Golds();
    std::array<int64_t, 4> before{}, after{};
    int prevState = t.TableState();
    size_t prevBlocks = 0;
    bool settled = false;
    int aidBefore = role().g_AidNum;
    for (int m = 0; m < count;) {
      std::ostringstream where;
      where << "mode " << mode << ", match " << m << ": ";
      // Between matches a broke player buys gold, as the shop the start opens would sell it.
      if (t.TableState() == SamController::STATE_NEW_MATCH &&
          t.Widgets().m_BtnStart->node()->active()) {
        if (!t.CanAfford(t.Bet())) {
          role().UpdateGold(100000, true);
          ++totals.toppedUp;
        }
        t.Widgets().m_BtnStart->Click();
      }
      Step(dt);
      const std::array<int64_t, 4> cur = Golds();
      if (cur[0] < 0) return where.str() + "the wallet is negative";
      for (int s = 1; s < 4; ++s) {
        if (t.Occupied(s) && cur[s] < 0) return where.str() + "a bot's gold is negative";
      }
      if (cur[0] != prev[0] && StoredGold() != cur[0]) {
        return where.str() + "the wallet " + std::to_string(cur[0]) + " is not the stored " +
               std::to_string(StoredGold());
      }
      if (t.TableState() == SamController::STATE_FINISH_MATCH &&
          prevState != SamController::STATE_FINISH_MATCH) {
        // Blocks of the last round are paid in the same step, just before the settlement.
        before = prev;
        for (size_t i = prevBlocks; i < t.BlockPayments().size(); ++i) {
          const auto& b = t.BlockPayments()[i];
          before[b.winner] += b.amount;
          before[b.loser] -= std::min(before[b.loser], b.amount);
          ++totals.blocksAtTheEnd;
        }
        after = cur;
        for (int s = 0; s < 4; ++s) {
          const SamPlayer* p = t.Player(s);
          if (!p) continue;
          const int64_t expected = std::max<int64_t>(0, before[s] + p->g_lGoldChange);
          if (after[s] != expected) {
            return where.str() + "seat " + std::to_string(s) + " has " + std::to_string(after[s]) +
                   " after a change of " + std::to_string(p->g_lGoldChange) + " from " +
                   std::to_string(before[s]);
          }
          if (before[s] + p->g_lGoldChange < 0) ++totals.floored;
        }
        if (p0Gold(t) != cur[0]) return where.str() + "seat 0 does not hold the wallet's gold";
        settled = true;
      }
      if (settled && t.BoardShown()) {
        for (const SamResultBoard::Row& row : t.Board().Rows()) {
          if (row.seat < 0) continue;
          const int64_t moved = after[row.seat] - before[row.seat];
          if (row.change != moved) {
            std::ostringstream d;
            d << " [mode " << t.State().m_MatchMode << " announcer "
              << t.State().m_PlayerIdNotifySam << " winner " << t.State().m_Winner << " special "
              << t.State().m_WinnerSpecial << " before " << before[0] << "," << before[1] << ","
              << before[2] << " after " << after[0] << "," << after[1] << "," << after[2] << " now "
              << Golds()[0] << " rows";
            for (const auto& r : t.Board().Rows()) d << " " << r.seat << ":" << r.change;
            d << " time " << app().game_time() << "]";
            return where.str() + "the board shows " + std::to_string(row.change) + " for seat " +
                   std::to_string(row.seat) + ", whose gold moved " + std::to_string(moved) +
                   d.str();
          }
        }
        settled = false;
        ++m;
        ++totals.matches;
      }
      if (role().g_AidNum != aidBefore) {
        ++totals.aided;
        aidBefore = role().g_AidNum;
      }
      prev = Golds();
      prevState = t.TableState();
      prevBlocks = t.BlockPayments().size();
      if (app().game_time() > 100.0 * count + 600) return where.str() + "the matches stopped";
    }
    if (StoredGold() != role().GetGold()) return "the wallet is not the stored gold at the end";
    return "";
  }
  static int64_t p0Gold(const SamController& t) { return t.Player(0)->g_lGold; }
};

TEST_F(TableGoldTest, AThousandMatchesKeepTheWalletStoredAndTheBoardTrue) {
  // A seed whose run holds a block paid in the settling step: only about one run of a thousand
  // matches in eight has one, and whatever else draws from the generator (the ticket effect of
  // every third win, the league's field drawn at the first start) moves which.
  options_.seed = 4;
  Totals totals;
  for (const auto& [mode, count] :
       {std::pair{Config::MODE_FULL, 400}, {Config::MODE_3PLAYER, 300}, {Config::MODE_SOLO, 300}}) {
    const std::string problem = PlayMatches(mode, count, totals);
    ASSERT_EQ(problem, "");
  }
  EXPECT_EQ(totals.matches, 1000);
  // The run went where the checks matter: losses the gold did not cover, blocks paid in the
  // settling step, the aid and a broke wallet.
  EXPECT_GT(totals.floored, 0);
  EXPECT_GT(totals.blocksAtTheEnd, 0);
  EXPECT_EQ(totals.aided, 1);
  EXPECT_GT(totals.toppedUp, 0);
}

}  // namespace
