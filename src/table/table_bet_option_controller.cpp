/*
 * Runs a dialog that lets the player pick a stake level and a seating mode, and holds the choice
 * until its owner reads it. Slider moves and mode clicks change the stored level or mode, and the
 * widgets are then redrawn from those fields, so the fields and not the widgets are the source of
 * truth. Showing the dialog does not load any values: InitCurrentBetIndex has to supply them for
 * each opening. Hiding it leaves the last choice in the fields.
 */
#include "table/table_bet_option_controller.hpp"

#include <string>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"

// The callbacks capture this object, so it must stay at its address for as long as the widgets can
// call them. With a null root nothing is bound, and the later methods pass over the null pointers.
TableBetOptionController::TableBetOptionController(engine::Node* root) : m_Root(root) {
  if (!root) return;
  m_SldBetOption = root->FindComponent<engine::Slider>("Base/SldBet");
  for (int i = 0; i < m_NumberBetLevel; ++i) {
    const std::string level = "Base/Levels/Bet" + std::to_string(i);
    m_BetLabel[i] = root->Find(level + "/On");
    m_BetLabelGray[i] = root->Find(level + "/Off");
  }
  m_BtnModeSolo = root->FindComponent<engine::Button>("Base/Modes/ModeSolo");
  m_BtnMode3Player = root->FindComponent<engine::Button>("Base/Modes/Mode3Player");
  m_BtnModeFull = root->FindComponent<engine::Button>("Base/Modes/ModeFull");
  m_ModeSoloOn = root->Find("Base/Modes/ModeSoloOn");
  m_Mode3PlayerOn = root->Find("Base/Modes/Mode3PlayerOn");
  m_ModeFullOn = root->Find("Base/Modes/ModeFullOn");
  m_BtnCancel = root->FindComponent<engine::Button>("Base/BtnCancel");
  m_LBInfo = root->FindComponent<engine::Label>("Base/Info");
  if (m_SldBetOption) m_SldBetOption->on_changed = [this](float v) { OnValueChange(v); };
  if (m_BtnModeSolo) m_BtnModeSolo->on_click = [this] { OnChooseModeSolo(); };
  if (m_BtnMode3Player) m_BtnMode3Player->on_click = [this] { OnChooseMode3Player(); };
  if (m_BtnModeFull) m_BtnModeFull->on_click = [this] { OnChooseModeFull(); };
  if (m_BtnCancel) m_BtnCancel->on_click = [this] { OnHide(); };
  if (auto* close = root->FindComponent<engine::Button>("Base/BtnClose")) {
    close->on_click = [this] { OnHide(); };
  }
  root->SetActive(false);
}

void TableBetOptionController::Show() {
  if (m_Root) m_Root->SetActive(true);
}

void TableBetOptionController::OnHide() {
  if (m_Root) m_Root->SetActive(false);
}

bool TableBetOptionController::Showing() const {
  return m_Root && m_Root->active();
}

// Calls ShowModes directly because ChooseMode returns early for an unchanged mode and would leave
// the mode nodes undrawn, for instance when the mode equals the initial 0.
void TableBetOptionController::InitCurrentBetIndex(int index, int maxIndex, int mode) {
  m_CurrentBetIndex = index;
  m_MaxIndex = maxIndex;
  m_CurMode = mode;
  ShowLevel();
  ShowModes();
}

// A level out of reach is refused, not lowered to the highest allowed one. With level 1 chosen and
// a maximum of 3, a value of 0.9 points at level 5, so level 1 stays and the handle goes back to
// 1/6.
void TableBetOptionController::OnValueChange(float value) {
  const int level = SamStakes::SliderLevel(value);
  if (level != m_CurrentBetIndex && level <= m_MaxIndex) m_CurrentBetIndex = level;
  // The handle rests on the chosen level's notch, also when the wanted level is out of reach.
  ShowLevel();
}

void TableBetOptionController::ShowLevel() {
  if (m_SldBetOption) m_SldBetOption->SetValue(SamStakes::SliderValue(m_CurrentBetIndex), false);
  for (int i = 0; i < m_NumberBetLevel; ++i) {
    if (m_BetLabel[i]) m_BetLabel[i]->SetActive(i == m_CurrentBetIndex);
    if (m_BetLabelGray[i]) {
      m_BetLabelGray[i]->SetActive(i != m_CurrentBetIndex);
      // Levels the wallet cannot afford are shown out of reach.
      m_BetLabelGray[i]->alpha = i > m_MaxIndex ? 0.4f : 1.f;
    }
  }
  // InitCurrentBetIndex stores its index unchecked, so the range is tested here before it indexes
  // BETS.
  if (m_LBInfo && m_CurrentBetIndex >= 0 && m_CurrentBetIndex < m_NumberBetLevel) {
    const int bet = SamStakes::BETS[static_cast<size_t>(m_CurrentBetIndex)];
    m_LBInfo->SetText("Bàn " + SamStakes::GetTableName(bet) + " · cần tối thiểu " +
                      Singleton<FormatNumber>::Instance().FormatShorter(static_cast<int64_t>(bet) *
                                                                        SamStakes::MIN_RATIO));
  }
}

void TableBetOptionController::ChooseMode(int mode) {
  if (mode == m_CurMode) return;
  m_CurMode = mode;
  ShowModes();
}

void TableBetOptionController::ShowModes() {
  const struct {
    engine::Button* button;
    engine::Node* on;
    int mode;
  } modes[] = {{m_BtnModeSolo, m_ModeSoloOn, Config::MODE_SOLO},
               {m_BtnMode3Player, m_Mode3PlayerOn, Config::MODE_3PLAYER},
               {m_BtnModeFull, m_ModeFullOn, Config::MODE_FULL}};
  // The chosen mode shows its "on" node in place of its button, so it cannot be clicked again. A
  // mode that matches none of the three leaves all the buttons visible.
  for (const auto& m : modes) {
    if (m.button) m.button->node()->SetActive(m.mode != m_CurMode);
    if (m.on) m.on->SetActive(m.mode == m_CurMode);
  }
}

void TableBetOptionController::OnChooseModeSolo() {
  ChooseMode(Config::MODE_SOLO);
}

void TableBetOptionController::OnChooseMode3Player() {
  ChooseMode(Config::MODE_3PLAYER);
}

void TableBetOptionController::OnChooseModeFull() {
  ChooseMode(Config::MODE_FULL);
}
