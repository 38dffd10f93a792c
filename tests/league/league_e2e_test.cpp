// The league's fixture of the whole-match check (tests/support/match_e2e.hpp): the hands of
// league matches, round after round, on the room's table.
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "league/sam_league_controller.hpp"
#include "support/match_e2e.hpp"

namespace {

struct LeagueTable {
  static constexpr const char* kName = "league";
  template <class App>
  void Enter(App& app) {
    app.Boot(true);
    app.Advance(0.1);
    ASSERT_EQ(app.app().main().m_GameState, GameState::HALL);
    ASSERT_EQ(app.Run(R"({"cmd":"goto","mode":"league"})"), "");
    Table().OnCombatLeague();
  }
  SamLeagueController& Table() { return Singleton<SamLeagueController>::Instance(); }
  bool CanStart() {
    SamLeagueController& t = Table();
    // A round's result: back to the zone and into the next league match.
    if (t.ResultShown()) {
      t.OnGoToBXH();
      t.OnCombatLeague();
    }
    return t.RoomShown() && t.TableState() == SamLeagueController::STATE_NEW_MATCH &&
           t.Widgets().m_BtnStart->node()->ActiveInHierarchy();
  }
  template <class App>
  void Start(App& app) {
    ASSERT_EQ(app.Run(R"({"cmd":"click","node":"Room/Table/Buttons/BtnStart"})"), "");
  }
};

using LeagueTables = ::testing::Types<LeagueTable>;

}  // namespace

namespace test_support {
INSTANTIATE_TYPED_TEST_SUITE_P(League, MatchE2E, LeagueTables);
}  // namespace test_support
