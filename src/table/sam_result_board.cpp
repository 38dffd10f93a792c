/*
 * Fills and drives the results board on nodes that already exist under the table's root. The
 * constructor looks up the nodes, wires the buttons and records the template's layout; Show then
 * resets the rows, fills one per ranked seat and shrinks the frame to fit. Closing and claiming
 * the offer are reported through the table's callbacks, and OfferClaimed later updates the row.
 * The rows' data stays readable after the board closes, until the next Show.
 */
#include "table/sam_result_board.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"

namespace {

constexpr const char* kRows = "BoardResult/Base/Rows/Row";
constexpr float kCardStep = 36.f;
constexpr float kCardStart = -100.f;
constexpr float kCardWidth = 76.f;  // a card view's box before its scale
constexpr float kCardMargin = 14.f;

std::string Amount(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

std::string RowPath(int rank) {
  return kRows + std::to_string(rank);
}

}  // namespace

// The button handlers capture this, so the board must outlive their last click and stay at its
// address. Missing nodes are tolerated: without a root or a board, Show returns false.
SamResultBoard::SamResultBoard(engine::Node* root, Table table)
    : root_(root), table_(std::move(table)) {
  if (!root_) return;
  board_ = root_->Find("BoardResult");
  close_ = root_->FindComponent<engine::Button>("BoardResult/Base/BtnClose");
  continue_ = root_->FindComponent<engine::Button>("BoardResult/Base/BtnContinue");
  if (continue_) continue_->on_click = [this] { Close(); };
  for (int r = 0; r < ROWS; ++r) {
    if (auto* x2 = root_->FindComponent<engine::Button>(RowPath(r) + "/Offer/BtnX2")) {
      x2->on_click = [this] {
        if (table_.claim) table_.claim();
      };
    }
  }
  if (board_) board_->SetActive(false);
  if (engine::Node* base = root_->Find("BoardResult/Base")) {
    // Read before any FitToRows call moves these nodes. Each fit starts from these values, so a
    // match of two followed by one of four gets the full height back.
    frame_.base_height = base->size.y;
    if (engine::Node* glow = base->Find("Glow")) frame_.glow_y = glow->position.y;
    if (continue_) frame_.continue_y = continue_->node()->position.y;
  }
  for (int r = 0; r < ROWS; ++r) {
    if (engine::Node* row = RowNode(r)) frame_.row_y[static_cast<size_t>(r)] = row->position.y;
  }
}

engine::Node* SamResultBoard::RowNode(int rank) const {
  return root_ ? root_->Find(RowPath(rank)) : nullptr;
}

bool SamResultBoard::Shown() const {
  return board_ && board_->active();
}

bool SamResultBoard::Show(std::span<const Seat> seats, const Look& look) {
  if (!board_) return false;
  DestroyCards();
  rows_ = {};
  for (int r = 0; r < ROWS; ++r) {
    if (engine::Node* row = RowNode(r)) row->SetActive(false);
  }
  int rows = 0;
  for (const Seat& seat : seats) {
    // Ranks should be distinct and run from 0 without gaps, as FitToRows goes by the number of
    // rows and not by which ones are filled. CalculateRank puts empty seats last, which gives such
    // ranks.
    if (seat.rank < 0 || seat.rank >= ROWS) continue;
    FillRow(seat, look);
    ++rows;
  }
  FitToRows(rows);
  board_->SetActive(true);
  if (close_) close_->on_click = [this] { Close(); };
  return true;
}

void SamResultBoard::FitToRows(int rows) {
  engine::Node* base = root_->Find("BoardResult/Base");
  if (!base || rows < 1 || frame_.base_height <= 0.f) return;
  const Frame& f = frame_;
  const float step = f.row_y[0] - f.row_y[1];
  // With rows 100 apart and two seats, the cut is 200: the frame loses 200 in height, rows and
  // glow move down 100 and the continue button moves up 100. Four rows give a cut of 0 and restore
  // the template.
  const float cut = step * static_cast<float>(ROWS - rows);
  base->size.y = f.base_height - cut;
  // The rows close up around the middle; what hangs from the frame's edges follows them.
  for (int r = 0; r < ROWS; ++r) {
    if (engine::Node* row = RowNode(r)) row->position.y = f.row_y[static_cast<size_t>(r)] - cut / 2;
  }
  if (engine::Node* glow = base->Find("Glow")) glow->position.y = f.glow_y - cut / 2;
  if (continue_) continue_->node()->position.y = f.continue_y + cut / 2;
}

void SamResultBoard::FillRow(const Seat& seat, const Look& look) {
  const int rank = seat.rank;
  engine::Node* row = RowNode(rank);
  if (!row) return;
  row->SetActive(true);
  Row& data = rows_[static_cast<size_t>(rank)];
  data.seat = seat.seat;
  // The amount shown is the gold really moved, while a loser is told by outcome.change below. A
  // seat that owed gold but had none to give moved by 0, yet still gets its loser's stamp and
  // cards.
  data.change = seat.moved;
  data.offer = false;
  const SamSettlement::SeatOutcome& outcome = seat.outcome;
  const int64_t change = data.change;
  bool showCards = false;
  std::string text;
  std::string sprite;
  if (rank == 0) {
    text = "+" + Amount(change);
    sprite = outcome.notifySam && outcome.announcer ? SamSettlement::TXT_THANGSAM
                                                    : SamSettlement::TXT_THANG;
  } else if (outcome.change < 0) {
    text = "-" + Amount(-change);
    sprite = SamSettlement::ResultSprite(outcome);
    showCards = true;
  } else if (rank == ROWS - 1 || change > 0) {
    text = "+" + Amount(change);
    sprite = SamSettlement::TXT_THANG;
  } else {
    text = "0";
  }
  if (rank == ROWS - 1) showCards = true;
  data.sprite = sprite;

  if (auto* avatar = row->FindComponent<engine::Sprite>("Avatar/Image")) {
    avatar->SetSprite("avatar_id_" + std::to_string(seat.avatar));
  }
  if (auto* name = row->FindComponent<engine::Label>("Name")) name->SetText(seat.name);
  if (auto* gold = row->FindComponent<engine::Label>("Gold/Label")) {
    gold->SetText(text);
    // Losses in the table's red, wins in its gold.
    if (const engine::Node* from = change < 0 ? look.lose : look.win) {
      gold->node()->color = from->color;
    }
  }
  if (auto* frame = row->FindComponent<engine::Sprite>("Frame")) {
    // Seat 0 is the local player, here and in the offer's condition below.
    frame->SetSprite(seat.seat == 0 ? "board_row_me" : "board_row");
  }
  if (auto* result = row->FindComponent<engine::Sprite>("Result")) {
    // Rows are reused from match to match, so an unused stamp must be switched off.
    result->node()->SetActive(!sprite.empty());
    if (!sprite.empty()) result->SetSprite(sprite);
  }
  engine::Node* offer = row->Find("Offer");
  const bool offerDue = rank == 0 && seat.seat == 0 && change >= X2_GOLD_MIN &&
                        change <= X2_GOLD_MAX &&
                        Singleton<PlayerRole>::Instance().g_CountLauch >= 2;
  if (offerDue) {
    x2_gold_ = change;
    // A draw above 0.8 gives two diamonds, about one offer in five if the draws are even.
    x2_diamonds_ = engine::Random::Real(0.f, 1.f) > 0.8f ? 2 : 1;
    data.offer = true;
    if (auto* l = row->FindComponent<engine::Label>("Offer/X2Gold"))
      l->SetText("+" + Amount(change));
    if (auto* l = row->FindComponent<engine::Label>("Offer/X2Diamond")) {
      l->SetText("+" + std::to_string(x2_diamonds_));
    }
  }
  if (offer) offer->SetActive(offerDue);
  engine::Node* cards = row->Find("Cards");
  if (!cards) return;
  cards->SetActive(showCards);
  if (!showCards || !table_.newCard) return;
  // A long row closes up so that its last card stays inside the row's frame.
  const CardList& hand = seat.hand;
  const int count = hand.size();
  const float card_half = 0.5f * look.cardScale * kCardWidth;
  // The furthest x for the last card's centre, measured from the Cards node. For a row 500 wide,
  // Cards at x 20 and scale 0.5, it is 250 - 20 - 14 - 19 = 197; ten cards then need a step of
  // (197 + 100) / 9 = 33 instead of 36. The count test below keeps a single card from dividing by
  // zero.
  const float last_max = 0.5f * row->Width() - cards->position.x - kCardMargin - card_half;
  const float step =
      count > 1 ? std::min(kCardStep, (last_max - kCardStart) / static_cast<float>(count - 1))
                : kCardStep;
  for (int k = 0; k < count; ++k) {
    const uint8_t value = hand[k];
    auto view = table_.newCard(cards, value, look.cardScale, k);
    view->m_Transform->position = {step * static_cast<float>(k) + kCardStart, 0.f};
    view->SetOrder(k);
    view->SetMark(seat.marks.contains(value));
    cards_.push_back(std::move(view));
  }
}

void SamResultBoard::DestroyCards() {
  for (auto& v : cards_) {
    // Dropping the pointer alone does not destroy a view, so Destroy must come before the clear.
    if (v) v->Destroy();
  }
  cards_.clear();
}

void SamResultBoard::Close() {
  if (!Shown()) return;
  // Hidden before the callback runs, so the table sees a closed board and a second Close does
  // nothing.
  board_->SetActive(false);
  autoplay_look_ = 0.f;
  if (table_.closed) table_.closed();
}

void SamResultBoard::UpdateAutoplay(float delta) {
  if (!Shown()) {
    autoplay_look_ = 0.f;
    return;
  }
  autoplay_look_ += delta;
  // Goes through the button, whose handler is Close, so autoplay ends the board the way a player
  // does. Calls of 0.5 each click on the third.
  if (autoplay_look_ >= AUTOPLAY_LOOK && continue_) continue_->Click();
}

void SamResultBoard::OfferClaimed() {
  for (int r = 0; r < ROWS; ++r) {
    Row& row = rows_[static_cast<size_t>(r)];
    if (!row.offer) continue;
    row.offer = false;
    // Display only: a gain of 20000 becomes 40000 here, but no gold is paid. The offer's values
    // are zeroed after the loop, so they must be read before this call.
    row.change = 2 * x2_gold_;
    if (engine::Node* offer = root_->Find(RowPath(r) + "/Offer")) offer->SetActive(false);
    if (auto* gold = root_->FindComponent<engine::Label>(RowPath(r) + "/Gold/Label")) {
      gold->SetText("+" + Amount(row.change));
    }
  }
  x2_gold_ = 0;
  x2_diamonds_ = 0;
}

nlohmann::json SamResultBoard::Dump() const {
  nlohmann::json rows = nlohmann::json::array();
  for (const Row& row : rows_) {
    if (row.seat < 0) {
      // A null keeps the place of a hidden row, so the index stays the rank.
      rows.push_back(nullptr);
      continue;
    }
    rows.push_back(
        {{"seat", row.seat}, {"change", row.change}, {"sprite", row.sprite}, {"offer", row.offer}});
  }
  return {{"shown", Shown()}, {"rows", rows}};
}
