#pragma once

#include <memory>

#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "lobby/hall_panel.hpp"
#include "lobby/volume_controllers.hpp"

// The lobby's menu: the sound and music volumes, and quitting the game.
class MenuPanelUI final : public HallPanel {
 public:
  static constexpr const char* kPrefab = "Game/Prefab/Hall/MenuPanel";

  engine::Node* m_Panel = nullptr;
  engine::Button* m_BtnClose = nullptr;
  engine::Button* m_BtnQuit = nullptr;
  std::unique_ptr<SoundController> m_Sound;
  std::unique_ptr<MusicController> m_Music;

  explicit MenuPanelUI(engine::Node* parent);

  void Show() override;
  void Hide() override;
  bool IsShown() const override { return m_Panel && m_Panel->active(); }
  engine::Node* Root() const override { return m_Panel; }

  // Ends the application through its quit step (the running match is saved there).
  void OnQuit();
};
