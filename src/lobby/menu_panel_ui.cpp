/*
 * Wires the lobby menu once in the constructor and afterwards only switches its panel on and off.
 * If the prefab can't be created, the volume controllers stay null and Show() and Hide() do
 * nothing.
 */
#include "lobby/menu_panel_ui.hpp"

#include "engine/singleton.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/resource_manager.hpp"

MenuPanelUI::MenuPanelUI(engine::Node* parent) {
  m_Panel = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  if (!m_Panel) return;
  m_Panel->SetActive(false);
  m_BtnClose = m_Panel->FindComponent<engine::Button>("Frame/BtnClose");
  if (m_BtnClose) m_BtnClose->on_click = [this] { Hide(); };
  m_BtnQuit = m_Panel->FindComponent<engine::Button>("Frame/BtnQuit");
  if (m_BtnQuit) m_BtnQuit->on_click = [this] { OnQuit(); };
  // The rules button is handed Hide() as a callback, so the menu can be closed from there.
  GlobalController::BindRulesButton(m_Panel->FindComponent<engine::Button>("Frame/BtnRules"),
                                    [this] { Hide(); });
  m_Sound = std::make_unique<SoundController>(
      m_Panel->FindComponent<engine::Slider>("Frame/SoundRow/Slider"));
  m_Music = std::make_unique<MusicController>(
      m_Panel->FindComponent<engine::Slider>("Frame/MusicRow/Slider"));
}

void MenuPanelUI::Show() {
  if (!m_Panel) return;
  m_Panel->SetActive(true);
}

void MenuPanelUI::Hide() {
  if (m_Panel) m_Panel->SetActive(false);
}

void MenuPanelUI::OnQuit() {
  // Without a Main instance the button has no effect.
  if (Main::Instance) Main::Instance->Quit();
}
