/*
 * Asks the player for a nickname and hands the cleaned text to PlayerInfoController. Open builds
 * the panel when none exists and shows it; the OK button and the field's submit both end in OnOK,
 * which either refuses with a toast or hides the panel and stores the name. The Escape listener
 * lasts from Show to Hide.
 */
#include "profile/enter_nick_name_ui.hpp"

#include "engine/input.hpp"
#include "engine/singleton.hpp"
#include "profile/profile_panels.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/audio_manager.hpp"
#include "services/player_info_controller.hpp"
#include "services/resource_manager.hpp"
#include "services/toast_ui.hpp"

EnterNickNameUI* EnterNickNameUI::instance = nullptr;

EnterNickNameUI* EnterNickNameUI::Create(engine::Node* parent) {
  return CreateProfilePanel<EnterNickNameUI>(parent);
}

std::string EnterNickNameUI::Open() {
  return OpenProfilePanel<EnterNickNameUI>();
}

std::string EnterNickNameUI::Welcome(const std::string& name) {
  return "Chào mừng, " + name + ". Chúc bạn chơi game vui vẻ!";
}

// CreateProfilePanel may have pointed instance at a newer panel, which must survive the end of
// this one.
EnterNickNameUI::~EnterNickNameUI() {
  if (instance == this) instance = nullptr;
}

void EnterNickNameUI::Bind() {
  engine::Node* root = node();
  m_NickNameInput = root->FindComponent<engine::TextInput>("Frame/Field");
  if (m_NickNameInput) {
    m_NickNameInput->max_length = PlayerInfoController::MAX_NICK_NAME_LENGTH;
    // The submitted text is ignored: OnOK reads the field itself, so submitting and the button
    // clean the name alike.
    m_NickNameInput->on_submit = [this](const std::string&) { OnOK(); };
  }
  if (auto* ok = root->FindComponent<engine::Button>("Frame/BtnOK")) {
    ok->on_click = [this] { OnOK(); };
  }
  if (auto* close = root->FindComponent<engine::Button>("Frame/BtnClose")) {
    close->on_click = [this] { Hide(); };
  }
}

void EnterNickNameUI::Show() {
  engine::Node* root = node();
  root->SetActive(true);
  root->SetAsLastSibling();
  if (m_NickNameInput) {
    const std::string& current = Singleton<PlayerInfoController>::Instance().g_NickName;
    // The default name is shown as an empty field, so confirming it untouched is refused by OnOK
    // as no name.
    m_NickNameInput->SetText(current == PlayerInfoController::DEFAULT_NICK_NAME ? "" : current);
    m_NickNameInput->Focus();
  }
  m_KeySub =
      engine::Subscription(engine::Input::Get().on_key, std::function<void(int)>([this](int key) {
                             engine::Input& input = engine::Input::Get();
                             // Escape is consumed before hiding, so PlayerInfoUI's listener on the
                             // same event does not close the profile as well.
                             if (key == render::InputEvent::kKeyEscape &&
                                 !AdsOverlayUI::Covering() && !input.KeyConsumed()) {
                               input.ConsumeKey();
                               Hide();
                             }
                           }));
}

void EnterNickNameUI::Hide() {
  if (m_NickNameInput) m_NickNameInput->Blur();
  node()->SetActive(false);
  m_KeySub.Reset();
}

bool EnterNickNameUI::Showing() const {
  return node() && node()->ActiveInHierarchy();
}

void EnterNickNameUI::OnOK() {
  const std::string name =
      PlayerInfoController::CleanNickName(m_NickNameInput ? m_NickNameInput->text() : "");
  // Hide comes only after this check, so a refused name leaves the panel open for another try.
  if (name.empty()) {
    if (ToastUI::instance) ToastUI::instance->Toast(kEmptyName, EItemType::IT_None, kToastSeconds);
    return;
  }
  Hide();
  if (ToastUI::instance) {
    ToastUI::instance->Toast(Welcome(name), EItemType::IT_None, kToastSeconds);
  }
  Singleton<PlayerInfoController>::Instance().SetNickName(name);
}
