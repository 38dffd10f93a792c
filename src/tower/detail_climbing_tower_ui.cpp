/*
 * Binds the panel's widgets once in the constructor, then works from two entry points, Show and
 * the tab toggles. Both lead to ShowRanking, which builds the rows on first use and afterwards
 * only moves the highlight. Rows are stored top floor first, and MoveHighlight relies on that
 * order to turn a floor into an index. The panel keeps a pointer to the tournament, not a copy, so
 * the tournament has to outlive every showing.
 */
#include "tower/detail_climbing_tower_ui.hpp"

#include <algorithm>
#include <string>

#include "engine/node.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/audio_manager.hpp"
#include "services/format_number.hpp"
#include "services/resource_manager.hpp"
#include "tower/climbing_tower_panels.hpp"

namespace {

std::string Amount(int amount) {
  return "+" + Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

void SetText(engine::Node* row, const char* path, const std::string& text) {
  if (auto* label = row->FindComponent<engine::Label>(path)) label->SetText(text);
}

}  // namespace

DetailClimbingTowerUI::DetailClimbingTowerUI(engine::Node* root) : m_Root(root) {
  if (!m_Root) return;
  m_TogRule = m_Root->FindComponent<engine::Toggle>("Frame/Tabs/TabRule");
  m_TogRanking = m_Root->FindComponent<engine::Toggle>("Frame/Tabs/TabRanking");
  m_RulePage = m_Root->Find("Frame/RulePage");
  m_RankingPage = m_Root->Find("Frame/RankingPage");
  m_Scroll = m_Root->FindComponent<engine::ScrollView>("Frame/RankingPage/Scroll");
  m_Content = m_Scroll ? m_Scroll->content() : nullptr;
  m_BtnClose = m_Root->FindComponent<engine::Button>("Frame/BtnClose");
  if (m_BtnClose) m_BtnClose->on_click = [this] { Hide(); };
  if (m_TogRule) {
    m_TogRule->on_changed = [this](bool on) {
      // Only the toggle being switched on changes the pages; the one switched off leaves that to
      // the other's handler.
      if (!on) return;
      if (m_RulePage) m_RulePage->SetActive(true);
      if (m_RankingPage) m_RankingPage->SetActive(false);
    };
  }
  if (m_TogRanking) {
    m_TogRanking->on_changed = [this](bool on) {
      if (on) ShowRanking();
    };
  }
  m_Root->SetActive(false);
}

DetailClimbingTowerUI::~DetailClimbingTowerUI() = default;

void DetailClimbingTowerUI::Show(const ClimbingTowerTournament& tournament) {
  if (!m_Root) return;
  tournament_ = &tournament;
  m_Root->SetActive(true);
  m_Root->SetAsLastSibling();
  if (m_TogRule) m_TogRule->SetOn(false, false);
  if (m_TogRanking) m_TogRanking->SetOn(true, false);
  // Called directly so that the panel opens on the ranking whichever page was left open last time.
  ShowRanking();
  key_sub_ = EscCloses([this] { return Showing(); }, [this] { Hide(); });
}

void DetailClimbingTowerUI::Hide() {
  Singleton<AudioManager>::Instance().PlaySound("click");
  if (m_Root) m_Root->SetActive(false);
  // Drops the Esc subscription taken in Show, so the key is bound only between Show and Hide.
  key_sub_.Reset();
}

bool DetailClimbingTowerUI::Showing() const {
  return m_Root && m_Root->ActiveInHierarchy();
}

bool DetailClimbingTowerUI::RankingShown() const {
  return Showing() && m_RankingPage && m_RankingPage->active();
}

void DetailClimbingTowerUI::ShowRanking() {
  if (m_RulePage) m_RulePage->SetActive(false);
  if (m_RankingPage) m_RankingPage->SetActive(true);
  // The reward labels are read during this single build; a later change to the reward lists would
  // not reach rows that already exist.
  if (m_Rows.empty()) BuildRows();
  MoveHighlight();
}

void DetailClimbingTowerUI::BuildRows() {
  if (!m_Content || !tournament_) return;
  ResourceManager& resources = Singleton<ResourceManager>::Instance();
  const int top = ClimbingTowerTournament::MAX_RANK;
  // 18 rows of 72 give a height of 1296.
  m_Content->size.y = ROW_HEIGHT * static_cast<float>(top);
  for (int floor = top; floor >= 1; --floor) {
    engine::Node* row = resources.Instantiate(ROW_PREFAB, m_Content);
    if (!row) return;
    row->set_name("Floor" + std::to_string(floor));
    row->anchor = {0.f, 0.5f};
    // Each row hangs by its centre below the top edge: floor 18 at -36, floor 17 at -108, floor 1
    // at -1260.
    row->position.y = -ROW_HEIGHT * (static_cast<float>(top - floor) + 0.5f);
    const float scale = RowScale(floor);
    // The bar keeps its rounded ends: its width follows the scale instead of being squeezed.
    if (engine::Node* bar = row->Find("Bar")) bar->size.x = ROW_WIDTH * scale;
    SetText(row, "Floor", "Tầng " + std::to_string(floor));
    const size_t i = static_cast<size_t>(floor - 1);
    const int gold = tournament_->g_GoldRewards[i];
    const int diamonds = tournament_->g_DiamondRewards[i];
    if (engine::Node* g = row->Find("Gold")) g->SetActive(gold > 0);
    if (engine::Node* d = row->Find("Diamond")) d->SetActive(diamonds > 0);
    if (gold > 0) SetText(row, "Gold/Label", Amount(gold));
    if (diamonds > 0) SetText(row, "Diamond/Label", Amount(diamonds));
    m_Rows.push_back(row);
  }
}

void DetailClimbingTowerUI::MoveHighlight() {
  if (!tournament_ || m_Rows.empty()) return;
  const int floor =
      std::clamp(tournament_->g_CurRankClimbingTower, 1, ClimbingTowerTournament::MAX_RANK);
  highlighted_ = floor;
  // The rows run downwards from floor 18, so floor 7 is at index 18 - 7 = 11.
  engine::Node* row = m_Rows[static_cast<size_t>(ClimbingTowerTournament::MAX_RANK - floor)];
  for (engine::Node* r : m_Rows) {
    if (engine::Node* h = r->Find("Highlight")) h->SetActive(r == row);
  }
  m_Highlight = row->Find("Highlight");
  if (m_Highlight)
    m_Highlight->size = {static_cast<float>(HighlightWidth(floor)), HIGHLIGHT_HEIGHT};
  // The current floor in the middle of the view where the tower allows it.
  if (m_Scroll && m_Scroll->node()) {
    // Row positions are negative downwards, so the sign is turned to get a distance from the top:
    // 828 for floor 7. In a view 400 high the scroll is then 828 - 200 = 628. That offset counts
    // from the top, which is why the position is reset first; without it the offset would add to
    // the earlier scroll.
    const float rowCentre = -row->position.y;
    m_Scroll->ResetPosition();
    m_Scroll->ScrollBy(rowCentre - m_Scroll->node()->Height() * 0.5f);
  }
}
