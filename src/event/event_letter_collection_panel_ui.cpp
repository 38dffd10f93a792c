/*
 * Draws the letter event as two pages, the pick game and the collection, and passes the player's
 * clicks to the controller, which holds all the game state. OnAttached finds the nodes and binds
 * the buttons; Show subscribes to changes and builds a page when it is first selected. OnStart
 * takes the payment and starts a game, OnCellClick turns cells, and the fifth turn leads through
 * RevealRest to the result board, whose OK button clears the game. Delayed steps go through
 * m_Actions, so ResetBoard can stop them together.
 */
#include "event/event_letter_collection_panel_ui.hpp"

#include <string>

#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "platform/reachability.hpp"
#include "services/audio_manager.hpp"
#include "services/format_number.hpp"
#include "services/panel_commands.hpp"
#include "services/player_role.hpp"
#include "services/time_format.hpp"
#include "services/toast_ui.hpp"

namespace {

using C = EventLetterCollectionController;

C& Event() {
  return Singleton<C>::Instance();
}

void Click() {
  Singleton<AudioManager>::Instance().PlaySound("click");
}

std::string Amount(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

void SetText(engine::Node* node, const std::string& path, const std::string& text) {
  if (auto* label = node ? node->FindComponent<engine::Label>(path) : nullptr) label->SetText(text);
}

void SetShown(engine::Node* node, const std::string& path, bool on) {
  if (engine::Node* n = node ? node->Find(path) : nullptr) n->SetActive(on);
}

void SetClickable(engine::Node* cell, bool on) {
  if (auto* b = cell ? cell->Get<engine::Button>() : nullptr) b->interactable = on;
}

// The full width of a cell, which MarkMatches also uses to tell whether a cell has finished its
// flip.
constexpr float kCellSize = 136.f;
// Half a flip: a cell takes this long to close and as long again to open.
constexpr float kFlip = 0.2f;
// Counted from the fifth turn, so it has to outlast the flip (0.4) and the reveal at 0.6 seconds.
constexpr float kResultDelay = 1.6f;
constexpr float kResultSlotGap = 200.f;

}  // namespace

EventLetterCollectionPanelUI::EventLetterCollectionPanelUI() {
  wants_update = true;
}

// Delayed actions capture this, so they are stopped first. The instance pointer is cleared only if
// it still names this panel, as a newer one may have taken it over.
EventLetterCollectionPanelUI::~EventLetterCollectionPanelUI() {
  m_Actions.StopAll();
  if (instance == this) instance = nullptr;
}

// Cells run row by row from the top left, around the board's centre: cell 0 is at (-step, step),
// cell 4 at (0, 0) and cell 8 at (step, -step).
engine::Vec2 EventLetterCollectionPanelUI::CellPlace(int i) {
  return {static_cast<float>(i % 3) * kCellStep - kCellStep,
          kCellStep - static_cast<float>(i / 3) * kCellStep};
}

void EventLetterCollectionPanelUI::OnAttached() {
  instance = this;
  m_GamePage = Part("Frame/GamePage");
  m_CollectionPage = Part("Frame/CollectionPage");
  m_BtnStart = Part("Frame/GamePage/Side/BtnStart");
  m_Counter = Part("Frame/GamePage/Side/Counter");
  m_ResultBoard = Part("Frame/GamePage/ResultBoard");
  m_TimerLB = PartOf<engine::Label>("Frame/Timer");
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    m_Cells[i] = Part("Frame/GamePage/Board/Cell_" + std::to_string(i));
    if (auto* b = m_Cells[i] ? m_Cells[i]->Get<engine::Button>() : nullptr) {
      b->on_click = [this, i] { OnCellClick(i); };
    }
  }
  for (int p = 0; p < C::NUMBER_PHRASE; ++p) {
    m_Phrases[p] = Part("Frame/CollectionPage/Phrases/Phrase_" + std::to_string(p));
    if (!m_Phrases[p]) continue;
    Bind(
        "BtnPlay",
        [this] {
          Click();
          Play();
        },
        m_Phrases[p]);
    Bind(
        "BtnClaim", [this, p] { ClaimPhraseReward(p); }, m_Phrases[p]);
  }
  Bind("Frame/GamePage/Side/BtnStart", [this] { OnStart(); });
  Bind("Frame/GamePage/ResultBoard/Base/BtnOK", [this] { OnResultOK(); });
  Bind("Frame/BtnClose", [this] { Hide(); });
  Bind("Frame/Tabs/TabGame", [this] {
    Click();
    SelectPage(true);
  });
  Bind("Frame/Tabs/TabCollection", [this] {
    Click();
    SelectPage(false);
  });
  // Every button here plays its sound in its own action.
  for (engine::Node* n :
       {Part("Frame/BtnClose"), Part("Frame/Tabs/TabGame"), Part("Frame/Tabs/TabCollection"),
        m_BtnStart, Part("Frame/GamePage/ResultBoard/Base/BtnOK")}) {
    if (auto* b = n ? n->Get<engine::Button>() : nullptr) b->click_sound.clear();
  }
  for (engine::Node* cell : m_Cells) {
    if (auto* b = cell ? cell->Get<engine::Button>() : nullptr) b->click_sound.clear();
  }
  for (engine::Node* phrase : m_Phrases) {
    for (const char* part : {"BtnPlay", "BtnClaim"}) {
      if (auto* b = phrase ? phrase->FindComponent<engine::Button>(part) : nullptr) {
        b->click_sound.clear();
      }
    }
  }
  if (m_ResultBoard) m_ResultBoard->SetActive(false);
}

// Without a network nothing is shown or subscribed. Calling it on an open panel does not show the
// frame again but renews the subscriptions and selects the requested page.
void EventLetterCollectionPanelUI::Show(bool showGamePlay) {
  Click();
  if (!platform::Reachability::IsReachable()) {
    if (ToastUI::instance) ToastUI::instance->Toast(kNoNetwork, EItemType::IT_None, 3.2f);
    return;
  }
  const bool wasShown = m_bShown;
  if (!wasShown) ShowFrame();
  m_bShown = true;
  m_CollectionSub = engine::Subscription(C::OnNotifyChangeCollectionUI,
                                         std::function<void()>([this] { UpdateCollectionUI(); }));
  m_DiamondSub = engine::Subscription(PlayerRole::OnNotifyUpdateDiamondUI,
                                      std::function<void()>([this] { UpdateWallet(); }));
  m_TicketSub = engine::Subscription(PlayerRole::OnNotifyUpdateTicketLetterCollectionUI,
                                     std::function<void()>([this] {
                                       UpdateWallet();
                                       // The start button's price changes only before a game;
                                       // during one the button is hidden, and ResetBoard picks the
                                       // face again afterwards.
                                       if (Event().g_GameState == C::GAME_STATE_BEGIN_MATCH) {
                                         ChooseStartFace();
                                       }
                                     }));
  m_PointSub = engine::Subscription(C::OnNotifyChangeTicketPoint,
                                    std::function<void(bool)>([this](bool) { UpdateWallet(); }));
  // Forgets the second shown earlier, so that the Update call at the end writes the timer at once.
  m_Seconds.Reset();
  UpdateWallet();
  SelectPage(showGamePlay);
  ChooseStartFace();
  Update(0.f);
}

void EventLetterCollectionPanelUI::Hide() {
  Click();
  m_CollectionSub.Reset();
  m_DiamondSub.Reset();
  m_TicketSub.Reset();
  m_PointSub.Reset();
  m_bShown = false;
  HideFrame();
}

// Builds a page only when its flag is clear, then switches the visibility. UpdateEventState clears
// both flags, which makes the next selection build the page again from fresh data.
void EventLetterCollectionPanelUI::SelectPage(bool game) {
  m_bShowGamePlay = game;
  if (game && !m_bGameBuilt) BuildGamePage();
  if (!game && !m_bCollectionBuilt) BuildCollectionPage();
  if (m_GamePage) m_GamePage->SetActive(game);
  if (m_CollectionPage) m_CollectionPage->SetActive(!game);
  for (auto [path, on] :
       {std::pair{"Frame/Tabs/TabGame", game}, {"Frame/Tabs/TabCollection", !game}}) {
    if (auto* sprite = node_->FindComponent<engine::Sprite>(path)) {
      sprite->SetSprite(on ? "shop_tab_on" : "shop_tab_off");
    }
  }
}

// A game may already be under way, restored from the previous run, so the board is drawn from the
// controller's state instead of being assumed new.
void EventLetterCollectionPanelUI::BuildGamePage() {
  m_bGameBuilt = true;
  if (Event().g_GameState == C::GAME_STATE_BEGIN_MATCH) {
    ResetBoard();
  } else {
    ShowBoardState();
  }
}

void EventLetterCollectionPanelUI::BuildCollectionPage() {
  m_bCollectionBuilt = true;
  UpdateCollectionUI();
}

void EventLetterCollectionPanelUI::ResetBoard() {
  // Pending steps and tweens are stopped before the cells are reset; a late flip or reveal would
  // otherwise paint old letters on the new board.
  m_Actions.StopAll();
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    engine::Node* cell = m_Cells[i];
    if (!cell) continue;
    engine::Tweener::Get().Kill(cell);
    cell->position = CellPlace(i);
    // A flip stopped halfway leaves a narrow cell, so the full size is restored along with the
    // place.
    cell->size = {kCellSize, kCellSize};
    SetCellFace(i, "letter_unknown", "");
    // Cells stay clickable before a game starts, so that a click can show the hint to press start.
    SetClickable(cell, true);
  }
  if (m_Counter) m_Counter->SetActive(false);
  if (m_BtnStart) m_BtnStart->SetActive(true);
  if (m_ResultBoard) m_ResultBoard->SetActive(false);
  ChooseStartFace();
}

// Starts from a clean board and lays the turned cells over it without animation. ResetBoard has to
// come first: it gives the cells the full width that MarkMatches asks for, and it shows the start
// button that is hidden below.
void EventLetterCollectionPanelUI::ShowBoardState() {
  const C& event = Event();
  ResetBoard();
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    const int id = event.g_OpenedLetterId[i];
    if (id < 0) continue;
    SetCellFace(i, "letter_normal", C::LetterName(id));
    SetClickable(m_Cells[i], false);
  }
  MarkMatches();
  if (m_BtnStart) m_BtnStart->SetActive(false);
  UpdateCounter();
  if (event.g_GameState == C::GAME_STATE_FINISH_MATCH) {
    RevealRest();
    ShowResultBoard();
  }
}

void EventLetterCollectionPanelUI::ChooseStartFace() {
  const bool ticket = Singleton<PlayerRole>::Instance().GetTicketLetterCollection() >= 1;
  SetShown(m_BtnStart, "Cost/TicketFace", ticket);
  SetShown(m_BtnStart, "Cost/DiamondFace", !ticket);
}

void EventLetterCollectionPanelUI::UpdateCounter() {
  if (!m_Counter) return;
  m_Counter->SetActive(true);
  // Counts the turns left: after two turns it reads 3/5.
  const int left = C::MAX_CELL_OPEN - Event().g_NumberCellOpen;
  SetText(m_Counter, "Value", std::to_string(left) + "/" + std::to_string(C::MAX_CELL_OPEN));
}

void EventLetterCollectionPanelUI::UpdateWallet() {
  const PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  SetText(node_, "Frame/Wallet/Diamond/Value", Amount(wallet.GetDiamond()));
  SetText(node_, "Frame/Wallet/Ticket/Value", Amount(wallet.GetTicketLetterCollection()));
  SetText(node_, "Frame/GamePage/Side/Points/Value",
          std::to_string(Event().g_TicketPoint) + " / " + std::to_string(C::MAX_TICKET_POINT));
}

// An empty letter hides the label, which is how a face-down cell is drawn.
void EventLetterCollectionPanelUI::SetCellFace(int i, const char* face, const std::string& letter) {
  engine::Node* cell = m_Cells[i];
  if (!cell) return;
  if (auto* sprite = cell->Get<engine::Sprite>()) sprite->SetSprite(face);
  SetShown(cell, "Letter", !letter.empty());
  SetText(cell, "Letter", letter);
  // A cell the player did not turn reads as faded.
  if (engine::Node* l = cell->Find("Letter")) {
    l->color = std::string(face) == "letter_gray" ? engine::Color::Rgb(0xd8, 0xd4, 0xce)
                                                  : engine::Color::Rgb(0x6b, 0x17, 0x05);
  }
}

void EventLetterCollectionPanelUI::OnStart() {
  Click();
  C& event = Event();
  // PlayMatch leaves this state, so a second click on start returns here and does not pay again.
  if (event.g_GameState != C::GAME_STATE_BEGIN_MATCH) return;
  PlayerRole& wallet = Singleton<PlayerRole>::Instance();
  // A ticket is spent before a diamond. With neither, the diamond shop opens and no game starts.
  if (wallet.GetTicketLetterCollection() <= 0) {
    if (wallet.GetDiamond() <= 0) {
      panel_commands::OpenPanel("shop_diamond");
      return;
    }
    wallet.UpdateDiamond(-1);
  } else {
    wallet.UpdateTicketLetterCollection(-1);
  }
  // Called only after the payment, as PlayMatch takes none. The shuffle below is for show: the
  // results are already fixed, and cells get them in turning order.
  event.PlayMatch();
  UpdateCounter();
  if (m_BtnStart) m_BtnStart->SetActive(false);
  // The shuffle: every cell to the centre and back, clickable again once home.
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    engine::Node* cell = m_Cells[i];
    if (!cell) continue;
    SetClickable(cell, false);
    // The reference lets the delayed step notice that the cell's node is gone. The whole trip
    // takes 0.2 + 0.3 + 0.2 = 0.7 seconds.
    engine::NodeRef ref(cell);
    engine::Tweener::MoveTo(cell, {0.f, 0.f}, 0.2f, engine::Ease::kOutCubic)
        .OnComplete([this, ref, i] {
          m_Actions.Add(engine::DelayAction(0.3f, [ref, i] {
            if (!ref) return;
            engine::Tweener::MoveTo(ref.get(), CellPlace(i), 0.2f, engine::Ease::kOutCubic)
                .OnComplete([ref] { SetClickable(ref.get(), true); });
          }));
        });
  }
}

void EventLetterCollectionPanelUI::OnCellClick(int index) {
  Click();
  C& event = Event();
  if (index < 0 || index >= C::NUMBER_CELL) return;
  if (event.g_GameState != C::GAME_STATE_PLAY) {
    if (event.g_GameState == C::GAME_STATE_BEGIN_MATCH && ToastUI::instance) {
      ToastUI::instance->Toast(kPressStart, EItemType::IT_None, 3.2f);
    }
    return;
  }
  // OpenCell changes the game before anything is animated, so the outcome does not depend on the
  // flip running to its end. Everything below only displays what has been decided.
  if (event.IsCellOpened(index) || !event.OpenCell(index)) return;
  engine::Node* cell = m_Cells[index];
  SetClickable(cell, false);
  UpdateCounter();
  const std::string letter = C::LetterName(event.g_OpenedLetterId[index]);
  if (cell) {
    engine::NodeRef ref(cell);
    // The face changes at zero width, where the swap cannot be seen.
    engine::Tweener::WidthTo(cell, 0.f, kFlip, engine::Ease::kOutCubic)
        .OnComplete([this, index, letter] { SetCellFace(index, "letter_normal", letter); });
    m_Actions.Add(engine::DelayAction(kFlip, [this, ref] {
      if (!ref) return;
      // Matches are marked only when the cell is fully open again; during the flip MarkMatches
      // would skip it.
      engine::Tweener::WidthTo(ref.get(), kCellSize, kFlip, engine::Ease::kOutCubic)
          .OnComplete([this] { MarkMatches(); });
    }));
  }
  // OpenCell sets this state on the fifth turn, and the reward's letters are then already in the
  // collection. The steps below only reveal the rest at 0.6 seconds and show the board at 1.6.
  if (event.g_GameState == C::GAME_STATE_FINISH_MATCH) {
    // The cells not turned show what they held, before the result.
    m_Actions.Add(engine::DelayAction(2 * kFlip + 0.2f, [this] { RevealRest(); }));
    m_Actions.Add(engine::DelayAction(kResultDelay, [this] { ShowResultBoard(); }));
  }
}

// Draws each turned cell as matched when another fully open cell has the same letter. All cells
// are checked again on each call, so the first cell of a pair gets its mark when the second one
// finishes its flip.
void EventLetterCollectionPanelUI::MarkMatches() {
  const C& event = Event();
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    const int id = event.g_OpenedLetterId[i];
    if (id < 0 || !m_Cells[i]) continue;
    // Only cells already flipped face up count; a cell still turning gets its mark when done.
    if (m_Cells[i]->size.x < kCellSize) continue;
    bool pair = false;
    for (int j = 0; j < C::NUMBER_CELL; ++j) {
      pair = pair || (j != i && event.g_OpenedLetterId[j] == id && m_Cells[j] &&
                      m_Cells[j]->size.x >= kCellSize);
    }
    SetCellFace(i, pair ? "letter_normal_match" : "letter_normal", C::LetterName(id));
  }
}

void EventLetterCollectionPanelUI::RevealRest() {
  const C& event = Event();
  if (event.g_GameState != C::GAME_STATE_FINISH_MATCH) return;
  // The first five results belong to the turned cells, so results 5 to 8 go to the four others in
  // board order. The bound check below covers a shorter result list.
  int next = C::MAX_CELL_OPEN;
  for (int i = 0; i < C::NUMBER_CELL; ++i) {
    if (event.g_OpenedLetterId[i] >= 0) continue;
    if (next >= static_cast<int>(event.g_ItemResults.size())) break;
    SetCellFace(i, "letter_gray", event.g_ItemResults[next++].Name);
    SetClickable(m_Cells[i], false);
  }
}

void EventLetterCollectionPanelUI::ShowResultBoard() {
  const C& event = Event();
  if (!m_ResultBoard || event.g_GameState != C::GAME_STATE_FINISH_MATCH) return;
  m_ResultBoard->SetActive(true);
  const auto& items = event.g_LetterReward.items;
  for (int k = 0; k < 2; ++k) {
    engine::Node* slot = m_ResultBoard->Find("Base/Slots/Slot_" + std::to_string(k));
    if (!slot) continue;
    const bool shown = k < static_cast<int>(items.size());
    slot->SetActive(shown);
    if (!shown) continue;
    // Two letters sit at -100 and 100 around the centre; a single one sits at 0 and the second
    // slot is hidden.
    const float half = items.size() == 2 ? kResultSlotGap / 2 : 0.f;
    slot->position.x = k == 0 ? -half : half;
    SetText(slot, "Letter", items[k].Name);
  }
  if (engine::Node* base = m_ResultBoard->Find("Base")) {
    base->SetScale(0.7f);
    engine::Tweener::ScaleTo(base, 1.f, 0.3f, engine::Ease::kOutBack);
  }
}

bool EventLetterCollectionPanelUI::ResultShowing() const {
  return m_ResultBoard && m_ResultBoard->ActiveInHierarchy();
}

// The letters were added on the fifth turn, so this button only ends the game. BeginMatch deletes
// the stored game; without that, the next run would restore it and show the result again.
void EventLetterCollectionPanelUI::OnResultOK() {
  Click();
  if (m_ResultBoard) m_ResultBoard->SetActive(false);
  Event().BeginMatch();
  ResetBoard();
}

void EventLetterCollectionPanelUI::Play() {
  SelectPage(true);
}

// The rows are not redrawn here: a successful claim sends the collection notice, which runs
// UpdateCollectionUI through the subscription made in Show.
void EventLetterCollectionPanelUI::ClaimPhraseReward(int phraseIndex) {
  Click();
  Event().ClaimPhraseReward(phraseIndex);
}

void EventLetterCollectionPanelUI::UpdateCollectionUI() {
  const C& event = Event();
  for (int p = 0; p < C::NUMBER_PHRASE; ++p) {
    engine::Node* row = m_Phrases[p];
    if (!row) continue;
    const int status = event.g_PhraseStatus[p];
    SetText(row, "Reward/Value", "+" + Amount(event.g_PhraseGoldRewards[p]));
    // The status shows exactly one of the play button, the claim button and the claimed mark.
    SetShown(row, "BtnPlay", status == C::STATUS_NOT_COMPLETE);
    SetShown(row, "BtnClaim", status == C::STATUS_CLAIM_REWARD);
    SetShown(row, "Claimed", status == C::STATUS_DONE);
    const auto& letters = event.g_PhraseLetterIds[p];
    // A row has up to eight slots, enough for the longest phrase, and those beyond the phrase's
    // length are hidden. Slots that repeat a letter light up together, since each asks
    // HasCollected for the same id.
    for (int k = 0; k < 8; ++k) {
      engine::Node* slot = row->Find("Slots/Slot_" + std::to_string(k));
      if (!slot) continue;
      const bool used = k < static_cast<int>(letters.size());
      slot->SetActive(used);
      if (!used) continue;
      const bool have = event.HasCollected(letters[k]);
      if (auto* sprite = slot->Get<engine::Sprite>()) {
        sprite->SetSprite(have ? "letter_slot_on" : "letter_slot_off");
      }
      SetText(slot, "Letter", C::LetterName(letters[k]));
      if (engine::Node* l = slot->Find("Letter")) {
        l->color = have ? engine::Color::Rgb(0x6b, 0x17, 0x05)
                        : engine::Color::Rgb(0xf2, 0xc1, 0x4e, 0x73);
      }
    }
  }
}

// The reset behind a state change makes both pages stale, so both are marked for building. When
// the event stops running, an open panel closes as in Hide but without the click sound; otherwise
// the current page is rebuilt now and the other when selected.
void EventLetterCollectionPanelUI::UpdateEventState() {
  m_bGameBuilt = m_bCollectionBuilt = false;
  if (m_bShown && !Event().IsRunning()) {
    m_CollectionSub.Reset();
    m_DiamondSub.Reset();
    m_TicketSub.Reset();
    m_PointSub.Reset();
    m_bShown = false;
    HideFrame();
  } else if (m_bShown) {
    SelectPage(m_bShowGamePlay);
  }
}

void EventLetterCollectionPanelUI::Update(float) {
  const C& event = Event();
  if (!m_bShown || !event.IsRunning() || !m_TimerLB) return;
  // Update may run many times within a second, so the label is rewritten only when m_Seconds
  // reports a change.
  if (!m_Seconds.Changed(event.fTimerRunningEvent)) return;
  m_TimerLB->SetText(kTimerPrefix +
                     TimeFormat::FormatWithColon(static_cast<int>(event.fTimerRunningEvent)));
}
