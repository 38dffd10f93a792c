#pragma once

#include <array>
#include <functional>

#include "table/sam_stakes.hpp"

namespace engine {
class Button;
class Label;
class Node;
class Slider;
}  // namespace engine

// The stake-and-mode dialog of the classic table: a slider over the seven stake levels (each
// with a highlighted and a grey label), the three seating modes and the cancel button. The
// confirm button belongs to the table, which reads the chosen level and mode from here.
class TableBetOptionController {
 public:
  // Finds the dialog's widgets under `root` and wires them; the dialog starts hidden.
  explicit TableBetOptionController(engine::Node* root);

  void Show();
  // The cancel button: hides the dialog and changes nothing.
  void OnHide();
  bool Showing() const;

  // Opens on the current level, the highest level the wallet affords and the current mode.
  void InitCurrentBetIndex(int index, int maxIndex, int mode);
  int GetCurrentBetIndex() const { return m_CurrentBetIndex; }
  int GetCurrentMode() const { return m_CurMode; }
  // The highest level the wallet affords (the slider stops there).
  int MaxIndex() const { return m_MaxIndex; }
  engine::Slider* StakeSlider() const { return m_SldBetOption; }
  engine::Button* CancelButton() const { return m_BtnCancel; }
  // The highlighted (or grey) label of stake level `index`.
  engine::Node* LevelLabel(int index, bool grey) const {
    return (grey ? m_BetLabelGray : m_BetLabel)[static_cast<size_t>(index)];
  }

  // The slider moved to `value`: the level it points at, unless that is above m_MaxIndex.
  void OnValueChange(float value);
  void OnChooseModeSolo();
  void OnChooseMode3Player();
  void OnChooseModeFull();

 private:
  void ChooseMode(int mode);
  void ShowLevel();
  void ShowModes();

  engine::Node* m_Root = nullptr;
  engine::Slider* m_SldBetOption = nullptr;
  std::array<engine::Node*, SamStakes::NUMBER_BET_LEVEL> m_BetLabel{};
  std::array<engine::Node*, SamStakes::NUMBER_BET_LEVEL> m_BetLabelGray{};
  engine::Button* m_BtnModeSolo = nullptr;
  engine::Button* m_BtnMode3Player = nullptr;
  engine::Button* m_BtnModeFull = nullptr;
  engine::Node* m_ModeSoloOn = nullptr;
  engine::Node* m_Mode3PlayerOn = nullptr;
  engine::Node* m_ModeFullOn = nullptr;
  engine::Button* m_BtnCancel = nullptr;
  engine::Label* m_LBInfo = nullptr;  // the chosen table's name and the gold it needs
  int m_NumberBetLevel = SamStakes::NUMBER_BET_LEVEL;
  int m_CurrentBetIndex = 0;
  int m_MaxIndex = 0;
  int m_CurMode = 0;
};
