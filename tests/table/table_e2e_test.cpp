// The classic table's fixtures of the whole-match check (tests/support/match_e2e.hpp): one, two
// and three bots.
#include <gtest/gtest.h>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/player_role.hpp"
#include "support/match_e2e.hpp"
#include "table/sam_controller.hpp"

namespace {

// Adapts the classic table to the shared whole-match check, one type per table mode. Enter boots
// the app, checks that it reached the lobby, sets the wallet and opens the table. It has to run
// first, because Start clicks a button on that table and CanStart reads the same button from the
// live controller.
template <int kMode>
struct ClassicTable {
  static constexpr const char* kName = kMode == Config::MODE_SOLO      ? "classic, one bot"
                                       : kMode == Config::MODE_3PLAYER ? "classic, two bots"
                                                                       : "classic, three bots";
  template <class App>
  void Enter(App& app) {
    platform::Prefs::SetInt("mode_sam", kMode);
    app.Boot(true);
    app.Advance(0.1);
    ASSERT_EQ(app.app().main().m_GameState, GameState::HALL);
    PlayerRole& role = Singleton<PlayerRole>::Instance();
    // UpdateGold takes a change, not a total: a wallet of 5,000 gets 999,995,000 and ends at
    // 1,000,000,000.
    role.UpdateGold(1'000'000'000 - role.GetGold(), false);
    ASSERT_EQ(app.Run(R"({"cmd":"goto","mode":"sam"})"), "");
  }
  MatchTable& Table() { return Singleton<SamController>::Instance(); }
  bool CanStart() { return Table().Widgets().m_BtnStart->node()->active(); }
  template <class App>
  void Start(App& app) {
    ASSERT_EQ(app.Run(R"({"cmd":"click","node":"BtnStart"})"), "");
  }
};

using ClassicTables =
    ::testing::Types<ClassicTable<Config::MODE_SOLO>, ClassicTable<Config::MODE_3PLAYER>,
                     ClassicTable<Config::MODE_FULL>>;

}  // namespace

namespace test_support {
// The macro looks up MatchE2E by its unqualified name, so it is expanded inside test_support.
INSTANTIATE_TYPED_TEST_SUITE_P(Classic, MatchE2E, ClassicTables);
}  // namespace test_support
