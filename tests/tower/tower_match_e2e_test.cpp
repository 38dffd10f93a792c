// The tower's fixture of the whole-match check (tests/support/match_e2e.hpp): one-on-one matches
// of running tournaments, started, revived and claimed through the tower's own buttons.
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/player_role.hpp"
#include "support/match_e2e.hpp"
#include "tower/climbing_tower_panels.hpp"
#include "tower/sam_climbing_tower_controller.hpp"

namespace {

using C = SamClimbingTowerController;

struct TowerTable {
  static constexpr const char* kName = "tower";
  template <class App>
  void Enter(App& app) {
    app.Boot(true);
    app.Advance(0.1);
    ASSERT_EQ(app.app().main().m_GameState, GameState::HALL);
    // Enough diamonds for every paid start and revival of the run.
    Singleton<PlayerRole>::Instance().UpdateDiamond(100000);
    ASSERT_EQ(app.Run(R"({"cmd":"goto","mode":"tower"})"), "");
  }
  C& Tower() { return Singleton<C>::Instance(); }
  MatchTable& Table() { return Tower(); }
  // Between matches the tower waits on one of its buttons: a start, the next match, a revival
  // offer or a result.
  bool CanStart() {
    C& t = Tower();
    switch (t.TableState()) {
      case C::STATE_NEW_TOURNAMENT:
        return true;
      case C::STATE_NEW_MATCH:
        return t.Widgets().m_BtnStart->node()->active();
      case C::STATE_REBORN:
        return t.m_RebornPanel->Showing();
      case C::STATE_FINISH_TOURNAMENT:
        return t.m_ResultPanel->Showing();
      default:
        return false;
    }
  }
  // Presses what the tower offers (a revival by diamonds, a claim, a free or paid start, the
  // next match) until a match is dealt.
  template <class App>
  void Start(App& app) {
    C& t = Tower();
    for (int step = 0; step < 600 && t.TableState() != C::STATE_DEAL_CARD; ++step) {
      std::string path;
      if (t.TableState() == C::STATE_REBORN && t.m_RebornPanel->Showing()) {
        path = "Reborn/Frame/BtnRebornDiamond";
      } else if (t.TableState() == C::STATE_FINISH_TOURNAMENT && t.m_ResultPanel->Showing()) {
        path = "Result/Frame/BtnClaim";
      } else if (t.TableState() == C::STATE_NEW_TOURNAMENT) {
        path =
            t.m_BtnStartFree->node()->active() ? "Buttons/BtnStartFree" : "Buttons/BtnStartDiamond";
      } else if (t.TableState() == C::STATE_NEW_MATCH && t.Widgets().m_BtnStart->node()->active()) {
        path = "Buttons/BtnStart";
      }
      if (!path.empty()) {
        ASSERT_EQ(app.Run(R"({"cmd":"click","node":")" + path + "\"}"), "");
      }
      if (t.TableState() != C::STATE_DEAL_CARD) app.Advance(0.1);
    }
    ASSERT_EQ(t.TableState(), C::STATE_DEAL_CARD);
  }
};

using TowerTables = ::testing::Types<TowerTable>;

}  // namespace

namespace test_support {
INSTANTIATE_TYPED_TEST_SUITE_P(Tower, MatchE2E, TowerTables);
}  // namespace test_support
