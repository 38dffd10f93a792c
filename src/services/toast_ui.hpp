#pragma once

#include <string>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"

enum class EItemType : int {
  IT_None = 0,
  IT_Gold = 1,
  IT_Diamond = 2,
  IT_TicketLetterCollection = 3
};

// Sprite of an item kind's icon ("item_gold", "item_diamond", "icon_ticket"; empty for none).
const char* ItemSprite(EItemType type);

// A short message over every screen, optionally with a gold or diamond icon.
class ToastUI {
 public:
  static ToastUI* instance;
  static constexpr float kDefaultSeconds = 3.2f;

  engine::Node* m_FrameGO = nullptr;
  engine::Label* m_ContentLB = nullptr;
  engine::Sprite* m_ItemSpr = nullptr;

  // Builds the toast under `parent` (the overlay layer), hidden.
  explicit ToastUI(engine::Node* parent);
  ~ToastUI();

  void Toast(const std::string& content, EItemType itemType = EItemType::IT_None,
             float delay = kDefaultSeconds);
  bool Showing() const { return m_FrameGO && m_FrameGO->active(); }
  const std::string& Text() const;

 private:
  static float DefaultHeight();
  void PlaceClearOfCards();

  engine::Node* root_ = nullptr;
  engine::ActionHandle hide_;
};
