/*
 * Shows the rules of the card game as a scrolling page of sections, each with a heading, a text
 * and a row of small cards. The constructor instantiates the hidden panel, and the first Show has
 * Build turn the static section table into nodes, stacking them downwards by measured text height.
 * Later openings reuse those nodes and only scroll back to the top. If the panel template cannot
 * be loaded, root_ stays null and showing or hiding does nothing.
 */
#include "services/rules_panel_ui.hpp"

#include <string>

#include "engine/singleton.hpp"
#include "rules/card.hpp"
#include "services/resource_manager.hpp"

namespace {

// A card byte from its face (A = 0, 2 = 1, 3 = 2, …, K = 12) and suit (♥ ♦ ♣ ♠ = 0..3).
constexpr uint8_t C(int face, int suit) {
  // Thirteen faces per suit: the 3 of spades is C(2, 3) = 3 * 13 + 2 = 41.
  return static_cast<uint8_t>(suit * 13 + face);
}
// Works as a separator because real cards end at 3 * 13 + 12 = 51.
constexpr uint8_t kGap = NO_CARD;
constexpr int A = 0, J = 10, Q = 11, K = 12;

}  // namespace

const std::vector<RulesPanelUI::Section>& RulesPanelUI::Sections() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  // Faces are the card byte's own order, not the game's ranking: the 2 is face 1 although it beats
  // the ace.
  static const std::vector<Section> sections = {
      {"Thứ tự bài",
       "Mỗi người 10 lá. Từ thấp đến cao: 3, 4, 5, 6, 7, 8, 9, 10, J, Q, K, A, 2. Chất không "
       "phân lớn nhỏ: chỉ so hạng của lá bài.",
       {C(2, 3), C(3, 0), C(4, 1), C(5, 2), C(6, 3), C(7, 0), C(8, 1), C(9, 2), C(J, 3), C(Q, 0),
        C(K, 1), C(A, 2), C(1, 0)}},
      {"Các bộ bài",
       "Đánh được: một lá, đôi, sám (ba lá cùng hạng), tứ quý (bốn lá) và sảnh (từ ba lá liên "
       "tiếp). Sảnh có thể kết thúc ở A (Q-K-A) hoặc bắt đầu từ A (A-2-3 là sảnh nhỏ nhất); "
       "K-A-2 không phải sảnh. Muốn chặn phải đánh cùng loại, cùng số lá và lá cao nhất lớn hơn. "
       "Ai được đánh tự do thì mở vòng mới.",
       {C(6, 0), C(6, 3), kGap, C(8, 2), C(8, 1), C(8, 3), kGap, C(4, 0), C(5, 2), C(6, 1), kGap,
        C(Q, 2), C(K, 0), C(A, 3), kGap, C(A, 1), C(1, 2), C(2, 0)}},
      {"Chặt heo",
       "Một lá 2 (heo) chỉ bị chặt bằng tứ quý; tứ quý chỉ bị chặt bằng tứ quý lớn hơn. Hết "
       "vòng, người chặt sau cùng nhận của người bị mình chặt 15 lần mức cược cho mỗi lần chặt "
       "trong chuỗi.",
       {C(1, 3), kGap, C(7, 0), C(7, 1), C(7, 2), C(7, 3)}},
      {"Báo 1",
       "Ai mở vòng mà chỉ còn đúng một lá thì bị báo 1. Người đánh kế tiếp nên chặn bằng lá "
       "lớn nhất của mình: nếu bỏ lượt hay đánh lá nhỏ hơn trong khi có lá chặn được, mà người "
       "báo 1 về nhất, thì phải đền cho cả bàn.",
       {C(J, 2), kGap, C(K, 1), C(A, 3)}},
      {"Báo Sâm",
       "Sau khi chia bài có 10 giây để báo Sâm: hứa đánh hết bài mà không ai chặn được lần "
       "nào, và được đi trước. Thành công: mỗi người khác trả 20 lần mức cược. Bị chặn: người "
       "báo đền 20 lần mức cược cho mỗi người. Không báo thì bấm \"HỦY SÂM\".",
       {C(2, 0), C(3, 1), C(4, 2), C(5, 3), C(6, 0), kGap, C(J, 1), C(J, 3), kGap, C(1, 2)}},
      {"Tới trắng",
       "Ngay khi chia bài, ai có một trong các bộ sau thì thắng luôn: sảnh rồng (10 lá liên "
       "tiếp), 5 đôi thông, tứ quý 2, ba bộ sám, hoặc 10 lá cùng màu. Mỗi người thua trả 20 "
       "lần mức cược, cộng tiền thối heo.",
       {C(1, 0), C(1, 1), C(1, 2), C(1, 3), kGap, C(2, 0), C(2, 2), C(3, 1), C(3, 3), C(4, 0),
        C(4, 2), C(5, 1), C(5, 3), C(6, 0), C(6, 2)}},
      {"Hết ván và tiền phạt",
       "Ai đánh hết bài trước thì thắng. Người thua trả mỗi lá còn lại một lần mức cược (chưa "
       "đánh được lá nào: 20 lần), thêm 15 lần cho mỗi lá 2 còn trên tay (thối heo) và 15 lần "
       "nếu còn tứ quý.",
       {C(1, 1), kGap, C(9, 2), C(3, 0), C(Q, 3)}},
  };
  return sections;
}

RulesPanelUI::RulesPanelUI(engine::Node* parent) {
  root_ = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  if (!root_) return;
  list_ = root_->FindComponent<engine::ScrollView>("Base/List");
  if (auto* close = root_->FindComponent<engine::Button>("Base/BtnClose")) {
    // The handler keeps a pointer to this object, so the object must live as long as the button
    // can be pressed.
    close->on_click = [this] { Hide(); };
  }
  root_->SetActive(false);
}

void RulesPanelUI::Show() {
  if (!root_) return;
  if (!built_) Build();
  root_->SetActive(true);
  root_->SetAsLastSibling();
  // Comes after Build, which sets the content height the list scrolls over.
  if (list_) list_->ResetPosition();
}

void RulesPanelUI::Hide() {
  if (root_) root_->SetActive(false);
}

void RulesPanelUI::Build() {
  // Set before any check, so the page is built at most once, even when Build returns early.
  built_ = true;
  engine::Node* content = list_ ? list_->content() : nullptr;
  if (!content) return;
  auto& resources = Singleton<ResourceManager>::Instance();
  // Total height of the sections placed so far; it is the distance from the top to the next
  // section.
  float y = 0.f;
  for (const Section& s : Sections()) {
    engine::Node* node = resources.Instantiate(kSectionPrefab, content);
    if (!node) return;
    auto* heading = node->FindComponent<engine::Label>("Heading");
    auto* body = node->FindComponent<engine::Label>("Body");
    engine::Node* cards = node->Find("Cards");
    if (!heading || !body || !cards) return;
    heading->SetText(s.heading);
    body->SetText(s.body);
    // The height depends on the wrapped text, so it is read after SetText.
    body->node()->size.y = body->TextHeight();
    // The section grows with its text; the cards sit under it.
    const float text_bottom = -body->node()->position.y + body->TextHeight();
    // Leaves 14 below the text when there are no cards. With text_bottom = 100 and cards, the row
    // starts at 110, is 106 * 0.55 = 58.3 high and ends at 168.3; the section becomes 114 + 58.3 +
    // 10 = 182.3, which again leaves 14.
    float height = text_bottom + 14.f;
    if (!s.cards.empty()) {
      cards->position.y = -(text_bottom + 10.f);
      float x = 0.f;
      for (uint8_t card : s.cards) {
        if (card == kGap) {
          // The last card already moved x by kCardStep (30), yet it is 76 * 0.55 = 41.8 wide.
          // Adding 41.8 - 30 + 28 = 39.8 puts the next group exactly kGroupGap after that card's
          // right edge.
          x += 76.f * kCardScale - kCardStep + kGroupGap;
          continue;
        }
        engine::Node* view = cards->CreateChild("Card");
        view->anchor = {-0.5f, 0.5f};
        view->pivot = {0.f, 1.f};
        view->position = {x, 0.f};
        view->size = {76.f, 106.f};
        view->SetScale(kCardScale);
        // Excludes the picture from raycasts.
        view->raycast = false;
        view->Add<engine::Sprite>(CardSpriteName(card));
        // A step of 30 under a width of 41.8 makes neighbours overlap by 11.8.
        x += kCardStep;
      }
      height += 106.f * kCardScale + 10.f;
    }
    node->size.y = height;
    node->position.y = -y;
    y += height;
  }
  // Sets the full scroll height once all sections are placed.
  content->size.y = y;
}
