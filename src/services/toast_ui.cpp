#include "services/toast_ui.hpp"

#include "engine/singleton.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"

ToastUI* ToastUI::instance = nullptr;

const char* ItemSprite(EItemType type) {
  switch (type) {
    case EItemType::IT_Gold:
      return "item_gold";
    case EItemType::IT_Diamond:
      return "item_diamond";
    case EItemType::IT_TicketLetterCollection:
      return "icon_ticket";
    case EItemType::IT_None:
      return "";
  }
  return "";
}

ToastUI::ToastUI(engine::Node* parent) {
  instance = this;
  root_ = Singleton<ResourceManager>::Instance().Instantiate("Game/Prefab/Common/ToastUI", parent);
  if (!root_) return;
  m_FrameGO = root_->Find("Frame");
  if (!m_FrameGO) return;
  m_ContentLB = m_FrameGO->FindComponent<engine::Label>("Content");
  m_ItemSpr = m_FrameGO->FindComponent<engine::Sprite>("Item");
  m_FrameGO->SetActive(false);
  m_FrameGO->position = {0.f, -0.2f * Singleton<SceneObjectManager>::Instance().GetPanelHeight()};
}

ToastUI::~ToastUI() {
  hide_.Stop();
  if (instance == this) instance = nullptr;
}

const std::string& ToastUI::Text() const {
  static const std::string empty;
  return m_ContentLB ? m_ContentLB->text() : empty;
}

void ToastUI::Toast(const std::string& content, EItemType itemType, float delay) {
  if (!m_FrameGO || !m_ContentLB) return;
  m_FrameGO->SetActive(true);
  m_ContentLB->SetText(content);
  const float width = m_ContentLB->TextWidth();
  engine::Node* label = m_ContentLB->node();
  if ((itemType == EItemType::IT_Gold || itemType == EItemType::IT_Diamond) && m_ItemSpr) {
    m_ItemSpr->node()->SetActive(true);
    m_ItemSpr->SetSprite(ItemSprite(itemType));
    m_ItemSpr->SetNativeSize();
    label->position.x = -20.f;
    m_ItemSpr->node()->position.x = width * 0.5f + 4.f;
    m_FrameGO->size.x = width + 180.f;
  } else {
    if (m_ItemSpr) m_ItemSpr->node()->SetActive(false);
    label->position.x = 0.f;
    m_FrameGO->size.x = width + 120.f;
  }
  label->size.x = width;
  // A newer toast owns the frame: the earlier one's timer must not hide it.
  hide_.Stop();
  engine::Node* frame = m_FrameGO;
  hide_ = engine::DelayAction(delay, [frame] { frame->SetActive(false); });
}
