/*
 * Shows one message at a time in a single frame that each call reuses. Toast fills and sizes the
 * frame, has it placed away from the cards, then starts the timer that hides it. Placement
 * searches the whole node tree from the root, so it needs no link to the table. If the prefab, its
 * frame or its label is missing, Toast does nothing.
 */
#include "services/toast_ui.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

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

namespace {

// World boxes of the cards on screen (faces and backs share the "card_id_" sprites).
void CollectCards(const engine::Node* node, std::vector<engine::Rect>& out) {
  // An inactive or destroyed node ends the walk for its whole subtree, so cards under a hidden
  // parent are left out.
  if (!node->active() || node->destroyed()) return;
  if (const auto* sprite = node->Get<engine::Sprite>();
      sprite && std::string_view(sprite->sprite_name).starts_with("card_id_")) {
    out.push_back(node->WorldRect());
  }
  for (const auto& child : node->children()) CollectCards(child.get(), out);
}

// Areas are summed card by card, so a spot under two stacked cards counts twice; the result ranks
// positions and is zero only when no card is touched.
float Overlap(const engine::Rect& a, const std::vector<engine::Rect>& cards) {
  float area = 0.f;
  for (const auto& c : cards) {
    const engine::Rect i = a.Intersect(c);
    if (!i.Empty()) area += (i.right - i.left) * (i.top - i.bottom);
  }
  return area;
}

}  // namespace

ToastUI::ToastUI(engine::Node* parent) {
  instance = this;
  root_ = Singleton<ResourceManager>::Instance().Instantiate("Game/Prefab/Common/ToastUI", parent);
  if (!root_) return;
  m_FrameGO = root_->Find("Frame");
  if (!m_FrameGO) return;
  m_ContentLB = m_FrameGO->FindComponent<engine::Label>("Content");
  m_ItemSpr = m_FrameGO->FindComponent<engine::Sprite>("Item");
  m_FrameGO->SetActive(false);
  m_FrameGO->position = {0.f, DefaultHeight()};
}

float ToastUI::DefaultHeight() {
  return -0.2f * Singleton<SceneObjectManager>::Instance().GetPanelHeight();
}

void ToastUI::PlaceClearOfCards() {
  // The usual place, unless a card in play is there: then the nearest height that covers no
  // card, or the one that covers least.
  m_FrameGO->position.y = DefaultHeight();
  std::vector<engine::Rect> cards;
  CollectCards(root_->Root(), cards);
  if (cards.empty()) return;
  // Measured after the frame is back at its default height, so an earlier toast's shift does not
  // carry over.
  const engine::Rect base = m_FrameGO->WorldRect();
  const float half = 0.5f * Singleton<SceneObjectManager>::Instance().GetPanelHeight();
  // Half the frame's height plus 6 units of air: a frame 60 high on a panel 720 high keeps its
  // centre within -324..324.
  const float margin = 0.5f * (base.top - base.bottom) + 6.f;
  const float start = DefaultHeight();
  float best_y = start, best_overlap = Overlap(base, cards);
  // Searches outwards in steps of 8, the lower side first: from -144 it tries -152, then -136. It
  // ends at the first clear height or after a full panel height.
  for (float step = 8.f; best_overlap > 0.f && step < 2.f * half; step += 8.f) {
    for (const float y : {start - step, start + step}) {
      if (y < -half + margin || y > half - margin) continue;
      const float dy = y - start;
      const engine::Rect r{base.left, base.bottom + dy, base.right, base.top + dy};
      const float overlap = Overlap(r, cards);
      // The strict comparison keeps the earlier, and so nearer, height on a tie.
      if (overlap < best_overlap) {
        best_overlap = overlap;
        best_y = y;
        if (overlap == 0.f) break;
      }
    }
  }
  m_FrameGO->position.y = best_y;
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
  // Other item kinds, the ticket included, show text alone.
  if ((itemType == EItemType::IT_Gold || itemType == EItemType::IT_Diamond) && m_ItemSpr) {
    m_ItemSpr->node()->SetActive(true);
    m_ItemSpr->SetSprite(ItemSprite(itemType));
    m_ItemSpr->SetNativeSize();
    label->position.x = -20.f;
    m_ItemSpr->node()->position.x = width * 0.5f + 4.f;
    // Text 200 wide gives a frame of 380, with the label at -20 and the icon at 104.
    m_FrameGO->size.x = width + 180.f;
  } else {
    if (m_ItemSpr) m_ItemSpr->node()->SetActive(false);
    label->position.x = 0.f;
    m_FrameGO->size.x = width + 120.f;
  }
  label->size.x = width;
  // Comes after the resize, because the search uses the frame's current box.
  PlaceClearOfCards();
  // A newer toast owns the frame: the earlier one's timer must not hide it.
  hide_.Stop();
  // The timer holds the bare frame pointer; the destructor stops it.
  engine::Node* frame = m_FrameGO;
  hide_ = engine::DelayAction(delay, [frame] { frame->SetActive(false); });
}
