/*
 * Builds the leaderboard panel and fills it anew at each Show() from the player's current gold and
 * the manager's field. The constructor looks up the widgets once; Show() clears the old rows, has
 * LeaderBoardManager::Rank() choose the new ones and adds them through AddRow() and
 * AddSeparator(), which also record them in rows_. Nothing here refreshes the list while it is
 * open, so later drifts appear at the next Show().
 */
#include "lobby/leader_board_ui.hpp"

#include "engine/singleton.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"

namespace {

// The player's own name stands out in its row.
constexpr engine::Color kYouName{0.76f, 0.1f, 0.06f, 1.f};

}  // namespace

LeaderBoardUI::LeaderBoardUI(engine::Node* parent) {
  m_Panel = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  // Without the prefab every pointer stays null, and Show(), Hide() and IsShown() test m_Panel to
  // do nothing in that case.
  if (!m_Panel) return;
  m_Panel->SetActive(false);
  m_Mask = m_Panel->Find("Mask");
  if (engine::Node* list = m_Panel->Find("Frame/List")) {
    m_ScrollView = list->Get<engine::ScrollView>();
    m_Content = list->Find("Content");
  }
  m_BtnClose = m_Panel->FindComponent<engine::Button>("Frame/BtnClose");
  if (m_BtnClose) m_BtnClose->on_click = [this] { Hide(); };
  m_YourRankLB = m_Panel->FindComponent<engine::Label>("Frame/You/Rank");
  m_YourNameLB = m_Panel->FindComponent<engine::Label>("Frame/You/Name");
  m_YourGoldLB = m_Panel->FindComponent<engine::Label>("Frame/You/Gold");
}

LeaderBoardUI::~LeaderBoardUI() = default;

bool LeaderBoardUI::IsShown() const {
  return m_Panel && m_Panel->active();
}

// Rank 0 comes from Rank() when the gold is below the whole field, so the bar gives the field's
// size as an estimate.
std::string LeaderBoardUI::RankText(int rank) {
  if (rank > 0) return std::to_string(rank) + ".";
  return "~" + std::to_string(LeaderBoardManager::SIZE_LEADERBOARD) + ".";
}

void LeaderBoardUI::Show() {
  if (!m_Panel) return;
  m_Panel->SetActive(true);
  if (m_Mask) m_Mask->SetActive(true);
  if (m_Content) m_Content->DestroyChildren();
  rows_.clear();

  const int64_t gold = Singleton<PlayerRole>::Instance().GetGold();
  // The field must be sorted, as UpdateTopPlayer() leaves it. An empty one gives no rows, and the
  // fixed bar then reads "~200.".
  const LeaderBoardRanking ranking =
      LeaderBoardManager::Rank(gold, Singleton<LeaderBoardManager>::Instance().g_Players);
  int index = 0;
  // The index runs on past the separator, so the neighbours continue the alternating colours. A
  // ranking of 0 marks no row as the player's, because row ranks start at 1.
  for (const TopPlayer& row : ranking.top) AddRow(row, index++, row.g_Rank == ranking.rank);
  if (!ranking.second.empty()) {
    AddSeparator();
    for (const TopPlayer& row : ranking.second) AddRow(row, index++, row.g_Rank == ranking.rank);
  }
  if (m_Content) {
    // Placed after the last AddRow() so that the layout covers all rows; the scroll position is
    // reset after that.
    if (auto* grid = m_Content->Get<engine::Grid>()) grid->Reposition();
  }
  if (m_ScrollView) m_ScrollView->ResetPosition();

  if (m_YourNameLB) m_YourNameLB->SetText(LeaderBoardManager::kPlayerName);
  if (m_YourGoldLB)
    m_YourGoldLB->SetText(Singleton<FormatNumber>::Instance().FormatAddChar(gold, "."));
  if (m_YourRankLB) m_YourRankLB->SetText(RankText(ranking.rank));
}

void LeaderBoardUI::Hide() {
  if (m_Panel) m_Panel->SetActive(false);
}

void LeaderBoardUI::AddRow(const TopPlayer& row, int index, bool you) {
  // Recorded before the widget checks, so rows() lists the ranking even when the content node or
  // the item prefab is absent.
  rows_.push_back(row);
  if (!m_Content) return;
  engine::Node* item = Singleton<ResourceManager>::Instance().Instantiate(kItemPrefab, m_Content);
  if (!item) return;
  item->set_name("Rank_" + std::to_string(row.g_Rank));
  // The 1st, 3rd, 5th … row in the brighter white, the others in the softer one.
  item->color = index % 2 == 0 ? Config::FRAME_ITEM_2 : Config::FRAME_ITEM_1;
  if (auto* rank = item->FindComponent<engine::Label>("Rank")) {
    rank->SetText(std::to_string(row.g_Rank) + ".");
  }
  if (auto* name = item->FindComponent<engine::Label>("Name")) {
    name->SetText(row.g_Name);
    if (you) name->node()->color = kYouName;
  }
  if (auto* gold = item->FindComponent<engine::Label>("Gold")) {
    gold->SetText(Singleton<FormatNumber>::Instance().FormatAddChar(row.g_Gold, "."));
  }
  // Goes by rank and not by row index; rank 2 shows "medal_2". Other rows leave the medal node as
  // the prefab has it.
  if (engine::Node* medal = item->Find("Medal"); medal && row.g_Rank >= 1 && row.g_Rank <= 3) {
    medal->SetActive(true);
    if (auto* s = medal->Get<engine::Sprite>()) s->SetSprite("medal_" + std::to_string(row.g_Rank));
  }
}

void LeaderBoardUI::AddSeparator() {
  // Rank 0 with an empty name sets this entry apart from players in rows().
  rows_.push_back(TopPlayer{0, "", 0});
  if (!m_Content) return;
  engine::Node* gap = m_Content->CreateChild("Separator");
  gap->size = {736, 50};
  auto* dots = gap->CreateChild("Dots")->Add<engine::Label>("• • •");
  dots->style().size = 24;
  dots->style().bold = true;
  dots->node()->size = {200, 40};
  dots->node()->color = engine::Color{0.54f, 0.29f, 0.f, 0.8f};
}
