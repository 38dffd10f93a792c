#pragma once

#include <string>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"

// The nickname panel over a mask: a text field (at most 16 characters, no control characters)
// and an OK button. A component of its own node, like the profile panel.
class EnterNickNameUI final : public engine::Component {
 public:
  static EnterNickNameUI* instance;
  static constexpr const char* kPrefab = "Game/Prefab/Profile/EnterNickNameUI";
  static constexpr const char* kEmptyName = "Bạn chưa nhập Quý danh của mình!";
  static constexpr float kToastSeconds = 3.2f;

  static EnterNickNameUI* Create(engine::Node* parent);
  // Shows the panel, building it under the lobby (or the panel root) when none exists.
  static std::string Open();
  // The greeting after a name is chosen.
  static std::string Welcome(const std::string& name);

  ~EnterNickNameUI() override;

  void Show();
  void Hide();
  bool Showing() const;
  // OK: an empty name (after trimming) is refused with a toast; otherwise the panel closes,
  // greets and stores the name.
  void OnOK();

  engine::TextInput* m_NickNameInput = nullptr;

  // Finds the widgets and binds the buttons (once, when built).
  void Bind();

 private:
  engine::Subscription m_KeySub;
};
