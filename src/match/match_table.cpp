/*
 * Runs a Sâm card match on screen, keeping the rules state as a value in state_ and the seats,
 * cards, buttons and labels in step with it. Plays by the local player at seat 0, by autoplay and
 * by the bots meet in DoCheckFightCard, DoPlayerFightGranted and FindNextFightTurn, where match::
 * functions work on state_ and return events to be shown. UpdateMatch chooses a frame's work from
 * m_GameState and m_FightTurn. Timed steps go through m_Actions, so DestroyTable can cancel them
 * before their nodes go. BuildTable has to come before a match, since it binds the widgets and
 * makes the dealer.
 */
#include "match/match_table.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace {

engine::Button* FindButton(engine::Node* root, const char* path) {
  return root ? root->FindComponent<engine::Button>(path) : nullptr;
}

void SetShown(engine::Button* b, bool shown) {
  if (b) b->node()->SetActive(shown);
}

// Looks at the whole hierarchy, so a button that is active itself but lies under a hidden parent
// counts as not shown. Keys and autoplay rely on this to click only what the player could click.
bool Shown(const engine::Button* b) {
  return b && b->node()->ActiveInHierarchy();
}

std::string CardsText(std::span<const uint8_t> cards) {
  std::string s;
  for (uint8_t c : cards) s += std::to_string(c) + " - ";
  return s;
}

// Colours of the status slot texts.
engine::Color StatusColor(const std::string& text) {
  if (text == MatchTable::TEXT_NOTIFY_SAM) return engine::Color::Rgb(255, 214, 74);
  if (text == MatchTable::TEXT_NOTIFY_ONE) return engine::Color::Rgb(255, 120, 90);
  if (text == MatchTable::TEXT_CANCEL_SAM) return engine::Color::Rgb(200, 220, 255);
  return engine::Color::Rgb(235, 235, 235);
}

}  // namespace

MatchTable::MatchTable(States states) : m_GameState(states.INIT), states_(states) {}

MatchTable::~MatchTable() = default;

// Timed steps are held by m_Actions, so one StopAll cancels them together. The returned handle
// serves callers that must cancel a single step early, as status_hide_ and chop_hide_ do.
engine::ActionHandle MatchTable::DelayAction(float seconds, std::function<void()> callback) {
  return m_Actions.Add(engine::DelayAction(seconds, std::move(callback)));
}

// The result refers into state_, so it changes when the seat plays; take a copy to keep the hand
// as it was. A seat that is empty or out of range gets a shared empty list, so callers can loop
// over it without a test.
const CardList& MatchTable::Hand(int seat) const {
  static const CardList kNone;
  const match::SeatState* s = state_.Seat(seat);
  return s ? s->g_ListCards : kNone;
}

void MatchTable::LoadState(const match::MatchState& state) {
  state_ = state;
  // The seats of the table are the views'; the value follows them.
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (state_.seats[s].occupied != Occupied(s)) match::SetOccupied(state_, s, Occupied(s));
  }
}

// The seats must have been created by now, because LoadState fits the loaded state to the seats
// that have views. It runs first since CreatePreMatch draws everything from state_.
void MatchTable::ResumeMatch(const match::MatchState& state) {
  LoadState(state);
  CreatePreMatch();
}

// ------------------------------------------------------------------ building and tearing down

bool MatchTable::BuildTable(engine::Node* table) {
  // Building twice is allowed: the old table goes first with its views and timers. It also sets
  // m_Root to null, so the new root can only be stored after it.
  DestroyTable();
  m_GameState = states_.INIT;
  m_Root = table;
  if (!m_Root) return false;
  BindWidgets();
  m_CardDealer = std::make_unique<CardDealer>(engine::Random::Get());
  match::ClearTable(state_);
  // The think time of a bot that is on turn when a match is resumed; StartTurn replaces it with a
  // random one for later turns.
  m_fTimeBotFight = 2.f;
  m_CountFightInRound = {0, 0, 0, 0};
  InitPosition();
  ShowButtonControl(false);
  ShowButtonNotifySam(false);
  if (m_NotifySamGO) m_NotifySamGO->SetActive(false);
  if (m_BannerGO) m_BannerGO->SetActive(false);
  SetShown(m_BtnStart, false);
  SetBackToLobbyEnabled(true);
  return true;
}

void MatchTable::InitPosition() {
  // The bots' stacks exist for every bot seat and show only while a bot holds cards.
  const TableLayout& layout = Layout();
  // Starts at 1 because seat 0 shows its cards as a hand and needs neither a stack nor a card
  // count.
  for (int s = 1; s < MAX_PLAYER; ++s) {
    if (m_CardUpOpponent[s]) m_CardUpOpponent[s]->Destroy();
    auto stack = NewCard(m_OpponentLayer, CARD_BACK, layout.stack_scale[s], 0, CARD_UP_OPPONENT);
    stack->m_Transform->position = layout.seats[s].stack;
    stack->m_Transform->SetActive(false);
    m_CardUpOpponent[s] = std::move(stack);
    if (m_LBCardCount[s]) {
      m_LBCardCount[s]->node()->position = layout.seats[s].stack;
      m_LBCardCount[s]->node()->SetActive(false);
    }
  }
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (m_StatusGO[s]) {
      m_StatusGO[s]->position = layout.seats[s].status;
      m_StatusGO[s]->SetActive(false);
    }
  }
}

void MatchTable::BindWidgets() {
  auto find = [this](const char* path) { return m_Root->Find(path); };
  m_PlayersLayer = find("Players");
  m_HandLayer = find("Cards/Hand");
  m_EffectLayer = find("Cards/Effect");
  m_OpponentLayer = find("Cards/Opponent");
  m_FightLayer = find("Cards/Fight");
  m_CountLayer = find("Cards/Count");
  m_ShowLayer = find("Cards/Show");
  // A template without a layer still gets one, so that views always have a parent.
  for (auto [layer, name] : {std::pair{&m_PlayersLayer, "Players"},
                             {&m_HandLayer, "Hand"},
                             {&m_EffectLayer, "Effect"},
                             {&m_OpponentLayer, "Opponent"},
                             {&m_FightLayer, "Fight"},
                             {&m_CountLayer, "Count"},
                             {&m_ShowLayer, "Show"}}) {
    if (!*layer) {
      logger::Error(std::string("Table template has no layer ") + name);
      *layer = m_Root->CreateChild(name);
    }
  }
  m_BtnStart = FindButton(m_Root, "Buttons/BtnStart");
  m_BtnPass = FindButton(m_Root, "Buttons/BtnPass");
  m_HintArrow = find("Buttons/BtnPass/HintArrow");
  m_BtnFight = FindButton(m_Root, "Buttons/BtnFight");
  m_BtnBackToLobby = FindButton(m_Root, "Buttons/BtnBackToLobby");
  m_BtCancelSam = FindButton(m_Root, "Buttons/BtnCancelSam");
  m_BtNotifySam = FindButton(m_Root, "Buttons/BtnNotifySam");
  m_NotifySamGO = find("NotifySam");
  m_LBNotifySamTime = m_Root->FindComponent<engine::Label>("NotifySam/Countdown");
  m_SprNotifySamRing = m_Root->FindComponent<engine::Sprite>("NotifySam/Ring/Fill");
  m_BannerGO = find("Finish/Banner");
  BindKeys();
  BindChop();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    m_StatusGO[s] = find(("Labels/Status" + std::to_string(s)).c_str());
    // Comes after the loop that fills in absent layers, since m_CountLayer is used here without a
    // test.
    m_LBCardCount[s] = m_CountLayer->FindComponent<engine::Label>("Count" + std::to_string(s));
  }
  if (m_BtnPass) m_BtnPass->on_click = [this] { OnPassBtn(); };
  if (m_BtnFight) m_BtnFight->on_click = [this] { OnFightBtn(); };
  if (m_BtCancelSam) m_BtCancelSam->on_click = [this] { OnCancelSamBtn(); };
  if (m_BtNotifySam) m_BtNotifySam->on_click = [this] { OnNotifySamBtn(); };
  if (m_HintArrow) {
    // The hint bobs over the pass button while shown.
    const engine::Vec2 p = m_HintArrow->position;
    engine::Tweener::MoveTo(m_HintArrow, {p.x, p.y + 10.f}, 0.45f, engine::Ease::kInOutCubic)
        .PingPong();
  }
}

// Returns the table to its unbuilt state. The order matters: pending actions hold raw pointers to
// nodes and views, so they are stopped before anything is destroyed, and the widget pointers are
// cleared afterwards because they point into the old template.
void MatchTable::DestroyTable() {
  m_Actions.StopAll();
  for (auto& h : status_hide_) h.Stop();
  DestroyViews(m_ListCardInHand);
  DestroyViews(m_ListCardFight);
  DestroyViews(m_ListCardEffect);
  DestroyViews(m_ListCardShow);
  for (auto& v : m_CardUpOpponent) {
    if (v) v->Destroy();
    v.reset();
  }
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (m_Players[s]) m_Players[s]->Destroy();
    m_Players[s].reset();
    // The seat leaves the state together with its view, so the two keep agreeing on who sits at
    // the table.
    match::SetOccupied(state_, s, false);
  }
  m_Root = nullptr;
  m_PlayersLayer = m_HandLayer = m_EffectLayer = m_OpponentLayer = m_FightLayer = nullptr;
  m_CountLayer = m_ShowLayer = nullptr;
  m_BtnStart = m_BtnPass = m_BtnFight = m_BtnBackToLobby = m_BtCancelSam = m_BtNotifySam = nullptr;
  m_HintArrow = m_NotifySamGO = m_BannerGO = nullptr;
  m_BtnHint = nullptr;
  m_FocusGO = m_KeyHelpGO = nullptr;
  chop_ = nullptr;
  // Ends the key subscription made in BindKeys, so the table no longer answers keys once its
  // widgets are gone.
  keys_.Reset();
  focus_ = -1;
  m_LBNotifySamTime = nullptr;
  m_SprNotifySamRing = nullptr;
  m_StatusGO = {};
  m_LBCardCount = {};
  autoplay_turn_started_ = false;
}

void MatchTable::DestroyViews(std::vector<std::unique_ptr<CardView>>& views) {
  for (auto& v : views) {
    if (v) v->Destroy();
  }
  views.clear();
}

// Does nothing for a seat that is out of range or already taken. The state learns of the seat
// last, so when NewSeat gives no view the seat stays unoccupied in state_ too.
void MatchTable::CreateSeat(int seat) {
  if (seat < 0 || seat >= MAX_PLAYER || m_Players[seat]) return;
  std::unique_ptr<MatchSeat> s = NewSeat(seat);
  if (!s) return;
  s->m_Transform->position = Layout().seats[seat].waiting;
  s->m_Transform->SetScale(Layout().seat_scale[seat]);
  m_Players[seat] = std::move(s);
  match::SetOccupied(state_, seat, true);
}

void MatchTable::RemoveSeat(int seat) {
  if (seat < 0 || seat >= MAX_PLAYER || !m_Players[seat]) return;
  m_Players[seat]->Destroy();
  m_Players[seat].reset();
  match::SetOccupied(state_, seat, false);
}

// When the seat has no view, `done` is dropped without being called, so do not hang a step on it
// that must happen in every case.
void MatchTable::SlideSeat(int seat, engine::Vec2 target, float seconds,
                           std::function<void()> done) {
  MatchSeat* s = Seat(seat);
  if (!s || !s->m_Transform) return;
  auto tween = engine::Tweener::MoveTo(s->m_Transform, target, seconds);
  if (done) tween.OnComplete(std::move(done));
}

// ------------------------------------------------------------------ per frame

void MatchTable::UpdateMatch(float delta) {
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (!m_Players[s]) continue;
    m_Players[s]->Update(delta);
    // Read from the state each frame, so a resumed announced match shows it too.
    m_Players[s]->SetSamMark(state_.m_MatchMode == MATCH_NOTIFY_SAM &&
                             state_.m_PlayerIdNotifySam == s);
  }
  // UpdateNotifySam may end the phase within this frame. UpdateAutoplay therefore tests
  // m_GameState for itself, while the turn branch below waits for the next frame.
  if (m_GameState == states_.NOTIFY_SAM) {
    UpdateNotifySam(delta);
    if (m_bAutoplay) UpdateAutoplay(delta);
  } else if (m_GameState == states_.FIGHT_CARD) {
    if (state_.m_FightTurn == 0) {
      CheckSuggestion();
      UpdateFocus();
      if (m_bAutoplay) UpdateAutoplay(delta);
    } else if (m_fTimeBotFight > 0.f) {
      // A frame either counts down or plays, so the bot acts on the frame after its think time has
      // run out.
      m_fTimeBotFight -= delta;
    } else {
      OnBotFight();
    }
  }
}

// ------------------------------------------------------------------ a match from the start

void MatchTable::StartMatch() {
  m_GameState = states_.DEAL_CARD;
  ShowButtonStart(false);
  // Clears the old cards from views and state before DealCard brings new ones; done the other way
  // round it would wipe the fresh deal.
  ResetMatch();
  DealCard();
  state_.m_bMatchPlaying = true;
}

void MatchTable::ResetMatch() {
  for (auto& seat : m_Players) {
    if (seat) seat->Reset();
  }
  DestroyViews(m_ListCardFight);
  DestroyViews(m_ListCardInHand);
  DestroyViews(m_ListCardShow);
  DestroyViews(m_ListCardEffect);
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (m_CardUpOpponent[s]) m_CardUpOpponent[s]->m_Transform->SetActive(false);
    if (m_LBCardCount[s]) m_LBCardCount[s]->node()->SetActive(false);
    HideStatus(s);
  }
  if (m_BannerGO) m_BannerGO->SetActive(false);
  HideChop();
  // Called before match::ResetMatch, so this step can still read the state of the match that has
  // just ended.
  OnResetMatch();
  match::ResetMatch(state_);
  m_CountFightInRound = {0, 0, 0, 0};
}

void MatchTable::DealPlainCards() {
  match::DealPlain(state_, *m_CardDealer);
}

void MatchTable::ControlDealCard(int favoured) {
  match::ControlDealCard(state_, *m_CardDealer, engine::Random::Get(), favoured);
}

void MatchTable::SortAllHands() {
  match::SortHands(state_);
}

// Leaving is blocked from here on. FinishDealCard is started by a fixed delay and not by the last
// landing, so DEAL_SECONDS has to cover the whole animation: for ten cards that is nine times
// DEAL_CARD_INTERVAL plus DEAL_CARD_FLIGHT. If it were shorter, the Sâm buttons would appear while
// cards are still in the air.
void MatchTable::PlayDeal() {
  SetBackToLobbyEnabled(false);
  EffectDealCard();
  DelayAction(DEAL_SECONDS, [this] { FinishDealCard(); });
}

// Animates a deal that has already been made in state_. The local hand's views are created at once
// but hidden, and each is revealed when its face-down effect card lands on it. For the bots, each
// landing shows the stack and raises the count label.
void MatchTable::EffectDealCard() {
  const TableLayout& layout = Layout();
  const float handScale = layout.hand_scale;
  PlaySound("dealingcard");
  auto newEffect = [&](engine::Vec2 at) {
    auto view = NewCard(m_EffectLayer, CARD_BACK, layout.deal_scale, 0, CARD_EFFECT);
    // Waiting cards pile up at the deal point like a deck, a little higher each.
    view->m_Transform->position =
        at + engine::Vec2{0.f, 0.25f * static_cast<float>(m_ListCardEffect.size())};
    view->SetShadow(m_ListCardEffect.empty());
    CardView* raw = view.get();
    m_ListCardEffect.push_back(std::move(view));
    // The list owns the view; the raw pointer only serves to find it again later.
    return raw;
  };
  // The effect card lands, and leaves the effect list.
  auto flying = [this](CardView* effect) {
    // Compares addresses and never follows `effect`, so a callback may ask about a view that has
    // been destroyed in the meantime.
    return std::any_of(m_ListCardEffect.begin(), m_ListCardEffect.end(),
                       [effect](const auto& v) { return v.get() == effect; });
  };
  auto land = [this](CardView* effect) {
    auto it = std::find_if(m_ListCardEffect.begin(), m_ListCardEffect.end(),
                           [effect](const auto& v) { return v.get() == effect; });
    // False tells the caller that the card was cleared on the way, and that it must not reveal or
    // count anything.
    if (it == m_ListCardEffect.end()) return false;
    (*it)->Destroy();
    m_ListCardEffect.erase(it);
    return true;
  };
  if (Occupied(0)) {
    const CardList& cards = Hand(0);
    for (int i = 0; i < cards.size(); ++i) {
      auto hand = NewCard(m_HandLayer, cards[i], layout.hand_scale, i, CARD_IN_HAND);
      hand->m_Transform->SetActive(false);
      CardView* handView = hand.get();
      m_ListCardInHand.push_back(std::move(hand));
      CardView* effect = newEffect(layout.deal_point);
      effect->SetOrder(i);
      const engine::Vec2 target = handView->HandPosition(i);
      // The callbacks outlive this function, so its lambdas, pointers and targets are captured by
      // value; capturing locals by reference would leave them dangling.
      DelayAction(DEAL_CARD_INTERVAL * static_cast<float>(i), [=, this] {
        if (!flying(effect)) return;  // the table was cleared meanwhile
        effect->m_Transform->SetAsLastSibling();
        effect->SetShadow(true);
        engine::Tweener::MoveTo(effect->m_Transform, target, DEAL_CARD_FLIGHT);
        engine::Tweener::ScaleTo(effect->m_Transform, handScale, DEAL_CARD_FLIGHT)
            .OnComplete([=, this] {
              if (!land(effect)) return;
              // The hand view is looked up before it is used, because handView may point to a view
              // already destroyed.
              for (const auto& v : m_ListCardInHand) {
                if (v.get() == handView) v->m_Transform->SetActive(true);
              }
              // Indexes 0 to 8 make a sound, so the tenth card of a full hand, index 9, lands
              // silently.
              if (i <= 8) PlaySound("dealingcard");
            });
      });
    }
  }
  // The delay depends on k alone, so all seats receive their first card together, then their
  // second, and so on. The label shows k + 1 as card k lands and so counts up with the stack.
  for (int s = 1; s < MAX_PLAYER; ++s) {
    if (!Occupied(s)) continue;
    for (int k = 0; k < Hand(s).size(); ++k) {
      CardView* effect = newEffect(layout.deal_point);
      const engine::Vec2 target = layout.seats[s].stack;
      const float scale = layout.stack_scale[s];
      DelayAction(DEAL_CARD_INTERVAL * static_cast<float>(k), [=, this] {
        if (!flying(effect)) return;
        effect->m_Transform->SetAsLastSibling();
        effect->SetShadow(true);
        engine::Tweener::ScaleTo(effect->m_Transform, scale, DEAL_CARD_FLIGHT);
        engine::Tweener::MoveTo(effect->m_Transform, target, DEAL_CARD_FLIGHT)
            .OnComplete([=, this] {
              if (!land(effect)) return;
              if (m_CardUpOpponent[s]) m_CardUpOpponent[s]->m_Transform->SetActive(true);
              if (m_LBCardCount[s]) {
                m_LBCardCount[s]->node()->SetActive(true);
                m_LBCardCount[s]->SetText(std::to_string(k + 1));
              }
            });
      });
    }
  }
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (Occupied(s)) SlideSeat(s, layout.seats[s].playing, SEAT_SLIDE);
  }
}

void MatchTable::FinishDealCard() {
  OnFinishDealCard();
  // An instant win is looked for before the announcement phase opens, and ends the match without a
  // single turn. The game state changes before DoFinishSpecial, so whatever that runs already sees
  // the match as over.
  if (match::CheckFinishSpecial(state_)) {
    m_GameState = states_.FINISH_MATCH;
    DoFinishSpecial();
    return;
  }
  m_GameState = states_.NOTIFY_SAM;
  match::OpenNotifySam(state_, engine::Random::Get());
  ShowButtonNotifySam(true);
  if (m_NotifySamGO) {
    m_NotifySamGO->SetActive(true);
    m_NotifySamGO->alpha = 1.f;
  }
  if (m_LBNotifySamTime) m_LBNotifySamTime->SetText("10");
  if (m_SprNotifySamRing) m_SprNotifySamRing->fill_amount = 1.f;
  OnOpenNotifySam();
}

// ------------------------------------------------------------------ the Sâm announcement

void MatchTable::UpdateNotifySam(float delta) {
  if (!match::TickNotifySam(state_, delta)) {
    // 10 in the first frame, 1 in the last second.
    if (m_LBNotifySamTime)
      m_LBNotifySamTime->SetText(std::to_string(match::NotifySamCountdown(state_)));
    if (m_SprNotifySamRing) {
      m_SprNotifySamRing->fill_amount =
          std::max(0.f, state_.m_fTimeNotifySam) / MAX_TIME_NOTIFY_SAM;
    }
    // When every seat has declined there is nothing left to wait for, so the phase ends before its
    // time is up.
    if (match::AllDeclined(state_)) FinishNotifySam();
  } else {
    FinishNotifySam();
  }
  // Once the phase is over no bot may announce any more.
  for (int s = 1; s < MAX_PLAYER && m_GameState == states_.NOTIFY_SAM; ++s) {
    if (match::TickBotNotifySam(state_, s, delta)) BotNotifySam(s);
  }
}

void MatchTable::BotNotifySam(int seat) {
  if (!Occupied(seat)) return;
  if (match::BotWantsNotifySam(state_, m_AIFight, seat)) {
    // Finishing depends on Announce accepting the seat, since it is FinishNotifySam that moves the
    // table on to the first turn.
    if (match::Announce(state_, seat)) FinishNotifySam();
    ShowStatus(seat, TEXT_NOTIFY_SAM, STATUS_NOTIFY_SAM_HOLD);
  } else {
    ShowStatus(seat, TEXT_CANCEL_SAM, STATUS_CANCEL_SAM_HOLD);
    match::Decline(state_, seat);
  }
}

// The state test comes first, so a click after the phase has closed never reaches Announce and
// merely hides the buttons. The status text appears only when the announcement was accepted.
void MatchTable::OnNotifySamBtn() {
  if (m_GameState == states_.NOTIFY_SAM && match::Announce(state_, 0)) {
    FinishNotifySam();
    ShowStatus(0, TEXT_NOTIFY_SAM, STATUS_NOTIFY_SAM_HOLD);
  }
  ShowButtonNotifySam(false);
}

void MatchTable::OnCancelSamBtn() {
  if (state_.m_PlayerIdNotifySam == -1 && m_GameState == states_.NOTIFY_SAM && Occupied(0)) {
    ShowStatus(0, TEXT_CANCEL_SAM, STATUS_CANCEL_SAM_HOLD);
    // Declining does not close the phase itself. UpdateNotifySam does that in a later frame, once
    // all seats have declined or the time has run out, unless a bot announces first.
    match::Decline(state_, 0);
    match::HurryBots(state_, engine::Random::Get());
  }
  ShowButtonNotifySam(false);
}

// The one way out of the phase, shared by the timeout, by all seats declining and by an
// announcement. CloseNotifySam must run before StartTurn, which reads the turn seat and the lead
// from the state it leaves.
void MatchTable::FinishNotifySam() {
  m_GameState = states_.FIGHT_CARD;
  ShowButtonNotifySam(false);
  if (m_NotifySamGO) {
    m_NotifySamGO->alpha = 0.f;
    m_NotifySamGO->SetActive(false);
  }
  match::CloseNotifySam(state_, engine::Random::Get());
  StartTurn(true);
}

void MatchTable::ShowButtonNotifySam(bool show) {
  SetShown(m_BtNotifySam, show);
  SetShown(m_BtCancelSam, show);
}

// ------------------------------------------------------------------ turns

float MatchTable::RandTimeBotFight() {
  return engine::Random::Real(0.5f, 1.f);
}

// Starts the timer of the seat on turn and then hands over. A bot gets a think time that
// UpdateMatch counts down before calling OnBotFight; the local player gets the control buttons. If
// the turn seat has no view, nothing is started.
void MatchTable::StartTurn(bool firstTurn) {
  MatchSeat* seat = Seat(state_.m_FightTurn);
  if (!seat) return;
  seat->StartBet(MAX_TIME_BET);
  if (state_.m_FightTurn != 0) {
    m_fTimeBotFight = RandTimeBotFight();
    return;
  }
  ShowButtonControl(true);
  // Drops suggestion requests from taps made before this turn, which CheckSuggestion would
  // otherwise carry out in its first frame.
  for (auto& card : m_ListCardInHand) card->g_bCheckSuggestion = false;
  // ShowButtonControl has just hidden the pass button if this is a lead, so testing that the
  // button is shown keeps the arrow away when passing is not possible.
  if (!firstTurn && m_HintArrow && Shown(m_BtnPass)) {
    // The arrow over the pass button already says that nothing beats the table.
    m_HintArrow->SetActive(CheckPass());
    SetShown(m_BtnHint, !m_HintArrow->active());
  }
  // Makes UpdateAutoplay take a fresh think time for this turn.
  autoplay_turn_started_ = false;
}

void MatchTable::ShowButtonControl(bool show) {
  SetShown(m_BtnFight, show);
  // A lead cannot be passed, so the button is offered only when there is something on the table to
  // beat.
  SetShown(m_BtnPass, show && !state_.IsLead());
  SetShown(m_BtnHint, show);
  if (m_HintArrow) m_HintArrow->SetActive(false);
}

bool MatchTable::CheckPass() const {
  return match::CheckPass(state_, m_AIFight, 0);
}

CardList MatchTable::ChooseBotPlay(int seat) const {
  return match::ChooseBotPlay(state_, m_AIFight, seat);
}

// Puts the bot's choice through the same check as a click on the fight button. An empty answer
// becomes a pass, or a fallback lead when nothing lies on the table; a refused one is logged and
// goes to PlayFallback. Without that fallback the turn would stay here and UpdateMatch would ask
// again every frame.
void MatchTable::OnBotFight() {
  const int seat = state_.m_FightTurn;
  if (!Occupied(seat)) return;
  const CardList hand = Hand(seat);
  const CardList answer = ChooseBotPlay(seat);
  if (answer.empty()) {
    if (!state_.IsLead()) {
      OnPlayerSkip();
    } else {
      // A lead cannot be passed: a bot with nothing to lead plays its lowest card instead of
      // being asked again every frame.
      logger::Warn("Bot at seat " + std::to_string(seat) + " has nothing to lead; it leads " +
                   "its lowest card");
      PlayFallback(seat);
    }
    return;
  }
  const std::span<const uint8_t> cards(answer.data(), answer.size());
  if (DoCheckFightCard(cards) == FIGHT_GRANTED) {
    GrantBotPlay(cards);
    return;
  }
  LogRefusedBotPlay(seat, std::span<const uint8_t>(hand.data(), hand.size()), cards);
  PlayFallback(seat);
}

// The play has to be in state_ before the turn moves, because FindNextFightTurn judges the end of
// the match and the round from it.
void MatchTable::GrantBotPlay(std::span<const uint8_t> cards) {
  DoPlayerFightGranted(cards);
  FindNextFightTurn();
}

// Keeps the match moving when a bot's choice cannot be used: it passes if there is a play to beat,
// otherwise it leads one card. Hands are kept in hand order, so index 0 is the lowest card.
void MatchTable::PlayFallback(int seat) {
  if (!Occupied(seat) || Hand(seat).empty()) return;
  if (!state_.IsLead()) {
    OnPlayerSkip();
    return;
  }
  const uint8_t lowest = Hand(seat)[0];
  const uint8_t single[1] = {lowest};
  if (DoCheckFightCard(single) == FIGHT_GRANTED) GrantBotPlay(single);
}

void MatchTable::LogRefusedBotPlay(int seat, std::span<const uint8_t> hand,
                                   std::span<const uint8_t> cards) const {
  logger::Warn(" ------------- ");
  logger::Warn("BOT đánh không hợp lệ! : " + std::to_string(seat));
  logger::Warn("BOT card : " + CardsText(hand));
  logger::Warn("FIGHT card : " + CardsText(cards));
  if (state_.m_CurrentSetOnTable) {
    const CardList& set = state_.m_CurrentSetOnTable->GetListCards();
    logger::Warn("CARD IN TABLE card : " +
                 CardsText(std::span<const uint8_t>(set.data(), set.size())));
  }
}

void MatchTable::OnFightBtn() {
  if (m_GameState != states_.FIGHT_CARD || state_.m_FightTurn != 0 || !Occupied(0)) return;
  CardList cards;
  // Walks the hand from its right end, so selecting the first, second and fourth card hands them
  // over as fourth, second, first.
  for (auto it = m_ListCardInHand.rbegin(); it != m_ListCardInHand.rend(); ++it) {
    if ((*it)->OnSelected()) cards.push_back((*it)->GetValue());
  }
  if (cards.empty()) {
    Toast(TEXT_NO_SELECTION);
    return;
  }
  const std::span<const uint8_t> span(cards.data(), cards.size());
  // A refused play returns here with the cards still selected and the turn unchanged, so the
  // player can correct the choice.
  if (DoCheckFightCard(span) != FIGHT_GRANTED) {
    Toast(TEXT_INVALID_FIGHT);
    return;
  }
  DoPlayerFightGranted(span);
  // Hidden before the turn moves, not after: if the turn comes straight back to seat 0, StartTurn
  // shows the buttons again and a later call would hide them for the whole turn.
  ShowButtonControl(false);
  FindNextFightTurn();
}

void MatchTable::OnPassBtn() {
  if (m_GameState != states_.FIGHT_CARD || state_.m_FightTurn != 0 || state_.IsLead()) return;
  OnPlayerSkip();
}

void MatchTable::OnPlayerSkip() {
  const int seat = state_.m_FightTurn;
  // Tested here as well as in OnPassBtn, since bots reach this method without going through the
  // button.
  if (state_.IsLead() || !Occupied(seat)) return;
  ShowStatus(seat, TEXT_PASS, STATUS_PASS_HOLD);
  if (seat == 0) {
    // As in OnFightBtn, the buttons are hidden before FindNextFightTurn can show them for a new
    // turn. Unselecting the cards lets the next turn start from a clean selection.
    ShowButtonControl(false);
    for (auto& card : m_ListCardInHand) {
      if (card->OnSelected()) card->UnSelect();
    }
  }
  match::Pass(state_);
  FindNextFightTurn();
}

// Closes one action and opens the next turn. The timer bar is cleared first, while m_FightTurn
// still names the seat that acted. ShowTurnEvent then clears the table if the round has ended, and
// StartTurn follows only if the match goes on.
void MatchTable::FindNextFightTurn() {
  if (MatchSeat* seat = Seat(state_.m_FightTurn)) seat->ClearTimeBar();
  const match::TurnEvent ev = match::FindNextFightTurn(state_);
  ShowTurnEvent(ev);
  if (ev.end == match::MatchEnd::kNone) StartTurn(false);
}

// Each end of the match sets FINISH_MATCH before its finish step, so UpdateMatch gives out no more
// turns. The end of a round is looked at only when the match continues.
void MatchTable::ShowTurnEvent(const match::TurnEvent& ev) {
  switch (ev.end) {
    case match::MatchEnd::kNotifySamBeaten:
      m_GameState = states_.FINISH_MATCH;
      DoFinishMatchByNotifySam(false);
      return;
    case match::MatchEnd::kNotifySamOut:
      m_GameState = states_.FINISH_MATCH;
      DoFinishMatchByNotifySam(true);
      return;
    case match::MatchEnd::kFinished:
      m_GameState = states_.FINISH_MATCH;
      // The last play can leave a block still to be settled, and this path returns before the
      // round code below, so it is settled here before the match is.
      if (ev.block) OnBlockSettled(ev.block->winner, ev.block->loser, ev.block->blocks);
      DoFinishMatch();
      return;
    case match::MatchEnd::kNone:
      break;
  }
  if (ev.roundEnded) {
    if (ev.block) OnBlockSettled(ev.block->winner, ev.block->loser, ev.block->blocks);
    // Cards and counters go together, because the counters give new cards their places. A count of
    // 3 left behind would put the next round's first card in the fourth place.
    DestroyViews(m_ListCardFight);
    m_CountFightInRound = {0, 0, 0, 0};
  }
}

// ------------------------------------------------------------------ suggestions

void MatchTable::CheckSuggestion() {
  for (auto& card : m_ListCardInHand) {
    if (card->g_bCheckSuggestion) {
      // Lowered before the suggestion is made, so that one tap leads to one suggestion and not to
      // one in every frame.
      card->g_bCheckSuggestion = false;
      DoSuggest();
    }
  }
}

// Adds to the player's selection and never takes from it: the selected cards are given to
// match::Suggest, and cards of the answer that are not yet selected are raised.
void MatchTable::DoSuggest() {
  CardList selected;
  for (auto& card : m_ListCardInHand) {
    if (card->OnSelected()) selected.push_back(card->GetValue());
  }
  const CardList answer =
      match::Suggest(state_, m_AIFight, std::span<const uint8_t>(selected.data(), selected.size()));
  for (uint8_t value : answer) {
    for (auto& card : m_ListCardInHand) {
      if (card->GetValue() == value && !card->OnSelected()) {
        card->Select();
        break;
      }
    }
  }
}

// ------------------------------------------------------------------ validation and blocks

int MatchTable::DoCheckFightCard(std::span<const uint8_t> cards) {
  // Besides the verdict, state_ keeps the block that the last checked play would make in
  // m_PenaltyBlockState. The callers that go on to grant a play therefore check those same cards
  // right before; keep the two steps next to each other.
  return match::DoCheckFightCard(state_, cards);
}

// Carries out a play that DoCheckFightCard has accepted: state_ changes first, then sound, status
// and cards follow from the returned event. It leaves the turn alone, so the caller must call
// FindNextFightTurn afterwards.
void MatchTable::DoPlayerFightGranted(std::span<const uint8_t> cards) {
  const int s = state_.m_FightTurn;
  if (!Occupied(s) || cards.empty()) return;
  for (auto& card : m_ListCardFight) card->SetHighLight(false);
  const match::PlayEvent ev = match::DoPlayerFightGranted(state_, cards);
  // Done after the state has given up the cards, since the label is read from the hand that
  // remains.
  if (s != 0) UpdateOpponentCount(s);
  PlaySound(ev.fourOfKind ? "s_danh_bo" : "danhbai");
  if (ev.notifyOne) ShowStatus(s, TEXT_NOTIFY_ONE, STATUS_ONE_HOLD);
  const std::span<const uint8_t> laid(ev.laid.data(), ev.laid.size());
  if (s == 0) {
    MoveHandCardsToTable(laid);
  } else {
    FlyBotCardsToTable(s, laid);
  }
  // Comes after the cards have been sent off, because ShowChop works out their places from the
  // counter that those moves have just raised.
  if (ev.chop != SamFightCheck::BLOCK_NONE) ShowChop(ev);
}

void MatchTable::OnBlockSettled(int, int, int) {}

int MatchTable::DoFindPlayerPenaltyByOne() const {
  return match::DoFindPlayerPenaltyByOne(state_);
}

bool MatchTable::LastPlayTwosOnly() const {
  return match::LastPlayTwosOnly(state_);
}

// ------------------------------------------------------------------ cards moving on the table

engine::Vec2 MatchTable::FightPosition(int seat, int k) const {
  // Here k counts from 0 across all the cards the seat has laid this round, not just this play. If
  // fight_spacing were 30, the seat's third card (k = 2) would lie 60 to the right of its first.
  const SeatPlaces& p = Layout().seats[static_cast<size_t>(seat)];
  return {p.fight.x + Layout().fight_spacing * static_cast<float>(k),
          p.fight.y + Layout().fight_offset_y[static_cast<size_t>(seat)]};
}

// Reuses the hand's own views: each one is moved from the hand list to the fight list, so the card
// the player saw is the one that flies. A value without a view is skipped. The cards left are then
// renumbered and moved together.
void MatchTable::MoveHandCardsToTable(std::span<const uint8_t> cards) {
  const TableLayout& layout = Layout();
  int order = static_cast<int>(m_ListCardFight.size());
  for (uint8_t value : cards) {
    auto it = std::find_if(m_ListCardInHand.begin(), m_ListCardInHand.end(),
                           [value](const auto& v) { return v->GetValue() == value; });
    if (it == m_ListCardInHand.end()) continue;
    std::unique_ptr<CardView> view = std::move(*it);
    m_ListCardInHand.erase(it);
    engine::Node* node = view->m_Transform;
    // A tween still running on the card, such as one closing up the hand, would pull against the
    // flight started below.
    engine::Tweener::Get().Kill(node);
    node->SetParent(m_FightLayer);
    view->SetRole(CARD_FIGHT);
    // Orders carry on from the number of views already on the table, so later plays lie over
    // earlier ones.
    view->SetOrder(order++);
    engine::Tweener::MoveTo(node, FightPosition(0, m_CountFightInRound[0]++), PLAY_FLIGHT);
    engine::Tweener::ScaleTo(node, layout.fight_scale[0], PLAY_FLIGHT);
    m_ListCardFight.push_back(std::move(view));
  }
  // Close up the hand.
  for (size_t i = 0; i < m_ListCardInHand.size(); ++i) {
    CardView& card = *m_ListCardInHand[i];
    // The new index decides the card's place: after the views at 2 and 3 have been played, the one
    // that was at 4 gets index 2 and slides into the gap.
    card.m_Index = static_cast<int>(i);
    card.SetOrder(static_cast<int>(i));
    card.m_bSelected = false;
    engine::Tweener::MoveTo(card.m_Transform, card.HandPosition(static_cast<int>(i)), PLAY_FLIGHT);
  }
}

// A bot's hand has no views of its own, only a stack, so each card is created here at the stack's
// place and size and then flies to the table.
void MatchTable::FlyBotCardsToTable(int seat, std::span<const uint8_t> cards) {
  const TableLayout& layout = Layout();
  int order = static_cast<int>(m_ListCardFight.size());
  for (uint8_t value : cards) {
    auto view = NewCard(m_FightLayer, value, layout.stack_scale[seat], 0, CARD_FIGHT);
    view->m_Transform->position = layout.seats[seat].stack;
    view->SetOrder(order++);
    engine::Tweener::MoveTo(view->m_Transform, FightPosition(seat, m_CountFightInRound[seat]++),
                            PLAY_FLIGHT);
    engine::Tweener::ScaleTo(view->m_Transform, layout.fight_scale[seat], PLAY_FLIGHT);
    m_ListCardFight.push_back(std::move(view));
  }
}

void MatchTable::UpdateOpponentCount(int seat) {
  if (!Occupied(seat)) return;
  const int n = Hand(seat).size();
  if (m_LBCardCount[seat]) {
    m_LBCardCount[seat]->SetText(std::to_string(n));
    // The last card takes the label and the stack away with it, so an empty hand shows neither.
    m_LBCardCount[seat]->node()->SetActive(n > 0);
  }
  if (m_CardUpOpponent[seat]) m_CardUpOpponent[seat]->m_Transform->SetActive(n > 0);
}

// ------------------------------------------------------------------ a resumed match

void MatchTable::CreatePreMatch() {
  // A resumed match goes straight to the turns, without a deal or an announcement phase, and its
  // seats are put in their playing places at once instead of sliding there.
  SetBackToLobbyEnabled(false);
  m_GameState = states_.FIGHT_CARD;
  const TableLayout& layout = Layout();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    if (MatchSeat* seat = Seat(s)) {
      // A seat may still be sliding to its waiting place, and that tween would carry it off again.
      engine::Tweener::Get().Kill(seat->m_Transform);
      seat->m_Transform->position = layout.seats[s].playing;
    }
  }
  DestroyViews(m_ListCardInHand);
  DestroyViews(m_ListCardFight);
  const CardList& local = Hand(0);
  for (int i = 0; i < local.size(); ++i) {
    m_ListCardInHand.push_back(NewCard(m_HandLayer, local[i], layout.hand_scale, i, CARD_IN_HAND));
  }
  for (int s = 1; s < MAX_PLAYER; ++s) UpdateOpponentCount(s);
  // The last play of the round lies at its seat's place on the table.
  state_.m_ListCardOnTable.clear();
  m_CountFightInRound = {0, 0, 0, 0};
  if (!state_.IsLead()) {
    const int seat = state_.m_PlayerIdLastBlock;
    // Just the play that must be beaten is laid out again. The counter goes up with each card, so
    // the seat's next cards continue to the right of these.
    for (uint8_t value : state_.TableCards()) {
      auto view = NewCard(m_FightLayer, value, layout.fight_scale[seat], 0, CARD_FIGHT);
      view->m_Transform->position = FightPosition(seat, m_CountFightInRound[seat]++);
      view->SetOrder(static_cast<int>(m_ListCardFight.size()));
      m_ListCardFight.push_back(std::move(view));
      state_.m_ListCardOnTable.push_back(value);
    }
  }
  // Runs once m_ListCardOnTable has been refilled, because hands, table, played and undealt cards
  // must together make up the deck.
  match::PlaceUnseenCards(state_);
  // The seat whose turn it is, alone lit; a bot acts when the table's first think time runs out.
  for (auto& seat : m_Players) {
    if (seat) seat->ClearTimeBar();
  }
  if (MatchSeat* seat = Seat(state_.m_FightTurn)) {
    seat->StartBet(MAX_TIME_BET);
    // The same preparation as in StartTurn, but without the arrow over the pass button. For a bot
    // no think time is set here, so after BuildTable it waits the 2 seconds given there.
    if (state_.m_FightTurn == 0) {
      ShowButtonControl(true);
      for (auto& card : m_ListCardInHand) card->g_bCheckSuggestion = false;
      autoplay_turn_started_ = false;
    }
  }
}

// ------------------------------------------------------------------ the end of a match

void MatchTable::StopMatchPlaying(bool enableBack) {
  state_.m_bMatchPlaying = false;
  // With enableBack false the back button keeps its present setting, which since the deal or the
  // resume has been disabled.
  if (enableBack) SetBackToLobbyEnabled(true);
  for (auto& seat : m_Players) {
    if (seat) seat->ClearTimeBar();
  }
  ShowButtonControl(false);
}

bool MatchTable::IsPenaltyCard(int, uint8_t) const {
  return false;
}

// After the delay, one step replaces the playing views with rows of the cards each seat still
// holds. The rows are built from the hands in state_, so the hands must stay untouched until this
// has run.
void MatchTable::ShowCardRemainWhenFinish(float delay) {
  DelayAction(delay, [this] {
    OnShowCardRemain();
    const TableLayout& layout = Layout();
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (Occupied(s)) SlideSeat(s, layout.seats[s].waiting, s == 0 ? SEAT_SLIDE : 0.2f);
    }
    if (m_BannerGO) m_BannerGO->SetActive(false);
    DestroyViews(m_ListCardFight);
    PlaySound(LocalPlayerLost() ? "lose" : "win");
    for (int s = 1; s < MAX_PLAYER; ++s) {
      if (m_CardUpOpponent[s]) m_CardUpOpponent[s]->m_Transform->SetActive(false);
      if (m_LBCardCount[s]) m_LBCardCount[s]->node()->SetActive(false);
    }
    DestroyViews(m_ListCardInHand);
    const bool instant = state_.m_WinnerSpecial >= 0;
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (!Occupied(s)) continue;
      const CardList& hand = Hand(s);
      const int n = hand.size();
      const engine::Vec2 at = layout.seats[s].shown;
      for (int l = 0; l < n; ++l) {
        const uint8_t value = hand[l];
        auto view = NewCard(m_ShowLayer, value, layout.show_scale[s], l, CARD_SHOW);
        view->m_Transform->position = at;
        view->SetOrder(l);
        // In an instant win, the winner's row highlights the cards that make up the winning set,
        // and the other rows get no highlight. After a regular end the cards take the colour for
        // remaining cards instead.
        if (instant && s == state_.m_WinnerSpecial) {
          const bool inSet =
              state_.m_SetSpecial && state_.m_SetSpecial->GetListCards().contains(value);
          view->SetHighLight(inSet);
        } else {
          view->SetMark(IsPenaltyCard(s, value));
          if (instant) {
            view->SetHighLight(false);
          } else {
            view->SetColorCardRemain();
          }
        }
        float a;
        // For four cards the factors are -3, -2, -1, 0 at seat 1, so the row ends at its place; 0,
        // 1, 2, 3 at seat 3, so it starts there; and -1.5, -0.5, 0.5, 1.5 at the others, which
        // centres it.
        if (s == 1) {
          a = static_cast<float>(l - n + 1);
        } else if (s == 3) {
          a = static_cast<float>(l);
        } else {
          a = static_cast<float>(2 * l - n + 1) / 2.f;
        }
        // All cards start together after 0.3 seconds, but each takes longer than the one before,
        // from 0.06 seconds for the first to 0.6 for the tenth, so the row unfolds from one point.
        engine::Tweener::MoveTo(view->m_Transform, {at.x + layout.show_spacing * a, at.y},
                                static_cast<float>(l + 1) * 0.06f)
            .Delay(0.3f);
        m_ListCardShow.push_back(std::move(view));
      }
    }
    // Must follow the loop, since it takes the card size from the last view in m_ListCardShow.
    ShowSpecialBanner();
  });
}

void MatchTable::ShowSpecialBanner() {
  const int w = state_.m_WinnerSpecial;
  const char* banner = w >= 0 ? SpecialFinishBanner(state_.m_WinnerType) : "";
  // A regular end has w at -1 and leaves here, before w is used as an index.
  if (!m_BannerGO || !*banner || !Occupied(w)) return;
  // The winning row as it lands: its cards' size from a view of the row.
  const TableLayout& layout = Layout();
  const SeatPlaces& places = layout.seats[static_cast<size_t>(w)];
  const int n = Hand(w).size();
  engine::Vec2 card{76.f, 106.f};
  if (!m_ListCardShow.empty()) card = m_ListCardShow.back()->m_Transform->size;
  card = card * layout.show_scale[static_cast<size_t>(w)];
  // Ten cards span nine spacings plus one card width: with a spacing of 30 and cards 60 wide that
  // is 330. The row's middle then lies (330 - 60) / 2 = 135 to the left of shown.x at seat 1, and
  // as far to the right at seat 3.
  const float rowW = layout.show_spacing * static_cast<float>(std::max(0, n - 1)) + card.x;
  float rowX = places.shown.x;                // centred at seats 0 and 2
  if (w == 1) rowX -= (rowW - card.x) / 2.f;  // ends at its place
  if (w == 3) rowX += (rowW - card.x) / 2.f;  // starts there
  // Beside the row on the table's side: above the bottom seat's, below the top seat's; a side
  // seat's above, unless a top seat's cards lie there.
  const engine::Vec2 size{m_BannerGO->size.x * m_BannerGO->scale.x,
                          m_BannerGO->size.y * m_BannerGO->scale.y};
  constexpr float kGap = 6.f;
  const bool above = w == 0 || ((w == 1 || w == 3) && !Occupied(2));
  // Distance between the two centres: half a card, the gap and half the banner. A card 106 high
  // and a banner 60 high give 53 + 6 + 30 = 89.
  const float dy = card.y / 2.f + kGap + size.y / 2.f;
  engine::Vec2 at{rowX, places.shown.y + (above ? dy : -dy)};
  // Inside the canvas.
  const float halfW = 640.f - size.x / 2.f, halfH = 360.f - size.y / 2.f;
  // Positions count from the middle of the canvas, so a banner 200 wide may have its centre
  // anywhere from -540 to 540.
  at.x = std::clamp(at.x, -halfW, halfW);
  at.y = std::clamp(at.y, -halfH, halfH);
  m_BannerGO->position = at;
  if (auto* sprite = m_BannerGO->Get<engine::Sprite>()) sprite->SetSprite(banner);
  engine::Node* node = m_BannerGO;
  // The banner waits for the row: 0.3 seconds of delay plus ten steps of 0.06 is 0.9 seconds, when
  // the tenth card arrives.
  DelayAction(0.9f, [node] { node->SetActive(true); });
}

// ------------------------------------------------------------------ between matches

void MatchTable::OnNewMatch(float delay) {
  m_GameState = states_.NEW_MATCH;
  ResetMatch();
  OnPrepareNewMatch();
  DelayAction(delay, [this] {
    for (int s = 0; s < MAX_PLAYER; ++s) {
      if (!Occupied(s)) continue;
      SlideSeat(s, Layout().seats[s].waiting, SEAT_SLIDE, [this] {
        // Runs once for each seat that arrives. The match may have been started meanwhile, and
        // without the state test a late slide would bring the start button back during the deal.
        if (m_GameState == states_.NEW_MATCH) ShowButtonStart(true);
      });
    }
  });
}

// ------------------------------------------------------------------ presentation helpers

void MatchTable::ShowStatus(int seat, const std::string& text, float hold) {
  if (seat < 0 || seat >= MAX_PLAYER || !m_StatusGO[seat]) return;
  engine::Node* node = m_StatusGO[seat];
  // An earlier text on this seat may still have its hide step waiting or be shrinking already.
  // Both are stopped, or they would close the new text too early; the scale goes back to 1 because
  // a stopped shrink leaves it part way.
  status_hide_[seat].Stop();
  engine::Tweener::Get().Kill(node);
  node->SetActive(true);
  node->SetScale(1.f);
  if (auto* label = node->FindComponent<engine::Label>("Text")) {
    label->SetText(text);
    label->node()->color = StatusColor(text);
    // The badge hugs its text, so that the slots at the screen's edges stay on screen.
    const float w = label->TextWidth();
    // A text 100 wide gives a label of 108 and a badge of 130.
    label->node()->size.x = w + 8.f;
    node->size.x = w + 30.f;
  }
  status_hide_[seat] = DelayAction(hold, [node] {
    engine::Tweener::ScaleTo(node, 0.f, STATUS_STEP).OnComplete([node] {
      node->SetActive(false);
      node->SetScale(1.f);
    });
  });
}

// Hides the slot at once, without the shrink, and leaves its scale at 1 so the next text starts at
// full size.
void MatchTable::HideStatus(int seat) {
  if (seat < 0 || seat >= MAX_PLAYER) return;
  status_hide_[seat].Stop();
  if (engine::Node* node = m_StatusGO[seat]) {
    engine::Tweener::Get().Kill(node);
    node->SetActive(false);
    node->SetScale(1.f);
  }
}

void MatchTable::SetBackToLobbyEnabled(bool enabled) {
  if (!m_BtnBackToLobby) return;
  m_BtnBackToLobby->interactable = enabled;
  m_BtnBackToLobby->node()->color = enabled ? engine::Color::White() : engine::Color::Gray(0.6f);
}

// ------------------------------------------------------------------ autoplay

void MatchTable::UpdateAutoplay(float delta) {
  if (m_GameState == states_.NOTIFY_SAM) {
    // Autoplay never announces; it declines through the button, just as the player would, and the
    // hidden button keeps it from clicking again.
    if (Shown(m_BtCancelSam)) m_BtCancelSam->Click();
    return;
  }
  if (m_GameState != states_.FIGHT_CARD || state_.m_FightTurn != 0 || !Occupied(0)) return;
  // The think time is taken once per turn; StartTurn lowers the flag for the next one.
  if (!autoplay_turn_started_) {
    autoplay_turn_started_ = true;
    autoplay_think_ = AUTOPLAY_THINK;
  }
  if (autoplay_think_ > 0.f) {
    autoplay_think_ -= delta;
    return;
  }
  for (const auto& card : m_ListCardInHand) {
    if (card->g_bCheckSuggestion) return;  // its suggestion runs next frame
  }
  const CardList choice = HintPlay();
  if (choice.empty()) {
    // HintPlay gives the lowest card on a lead, so an empty choice here means that the table
    // cannot be beaten and the pass button should be showing.
    if (Shown(m_BtnPass)) m_BtnPass->Click();
    return;
  }
  // Tap every card whose selection differs from the choice, then fight.
  bool tapped = false;
  for (const auto& card : m_ListCardInHand) {
    const bool wanted = choice.contains(card->GetValue());
    if (card->OnSelected() != wanted) {
      if (engine::Button* b = card->m_Transform->Get<engine::Button>()) b->Click();
      tapped = true;
    }
  }
  // Tapping and fighting happen in separate calls. A tap can request a suggestion that changes the
  // selection, so the play is made only once a full pass over the hand finds nothing left to
  // correct.
  if (!tapped && Shown(m_BtnFight)) m_BtnFight->Click();
}

// ------------------------------------------------------------------ headless dump

void MatchTable::DumpSeat(int, nlohmann::json&) const {}

std::string MatchTable::StateName(int state) const {
  // Compared one by one because the numbers come from states_ at run time and cannot serve as case
  // labels. If two states shared a number, the earlier line would name it.
  if (state == states_.INIT) return "STATE_INIT";
  if (state == states_.NEW_MATCH) return "STATE_NEW_MATCH";
  if (state == states_.DEAL_CARD) return "STATE_DEAL_CARD";
  if (state == states_.NOTIFY_SAM) return "STATE_NOTIFY_SAM";
  if (state == states_.FIGHT_CARD) return "STATE_FIGHT_CARD";
  if (state == states_.FINISH_ROUND) return "STATE_FINISH_ROUND";
  if (state == states_.FINISH_MATCH) return "STATE_FINISH_MATCH";
  return std::to_string(state);
}

nlohmann::json MatchTable::DumpMatch() const {
  using nlohmann::json;
  auto cards = [](const CardList& list) {
    json a = json::array();
    for (uint8_t c : list) a.push_back(c);
    return a;
  };
  json seats = json::array();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    const MatchSeat* seat = Seat(s);
    const match::SeatState* in = state_.Seat(s);
    if (!seat || !in) {
      // An empty seat still takes its place as null, so the position in the array remains the seat
      // number.
      seats.push_back(nullptr);
      continue;
    }
    json j{{"seat", s},
           {"name", seat->g_Name},
           {"avatar", seat->g_AvatarId},
           {"hand", cards(in->g_ListCards)},
           {"play_state", in->g_PlayState},
           {"last_card_fight", in->g_LastCardFight},
           {"notify_one", in->g_bNotifyOne},
           {"canceled_sam", in->g_bCanceledSam},
           {"timer", seat->TimeBarShown()},
           {"turn_lit", seat->TurnLit()}};
    if (s == 0) {
      json selected = json::array();
      for (const auto& card : m_ListCardInHand) {
        if (card->OnSelected()) selected.push_back(card->GetValue());
      }
      j["selected"] = selected;
    }
    // Called after the common fields are filled in, so it can add to them or replace them.
    DumpSeat(s, j);
    seats.push_back(j);
  }
  const match::MatchState& m = state_;
  json table{
      {"single", m.m_CurSingleCardOnTable},
      {"set", m.m_CurrentSetOnTable ? cards(m.m_CurrentSetOnTable->GetListCards()) : json::array()},
      {"set_type", m.m_CurrentSetOnTable ? m.m_CurrentSetOnTable->GetType() : 0},
      {"cards", cards(m.m_ListCardOnTable)}};
  json specials = json::array();
  for (const SamSpecialSet& s : m.m_ListSpecialSetFighted) {
    specials.push_back(
        {{"type", s.getType()}, {"seat", s.getSeat()}, {"cards", cards(s.getCards())}});
  }
  json chop;  // the chop's stamp while it shows
  // `chop` stays null unless the effect is on screen, and is an empty string if it shows without a
  // stamp.
  if (ChopShown()) {
    const auto* stamp = chop_->FindComponent<engine::Sprite>("Stamp");
    chop = stamp ? stamp->sprite_name : std::string();
  }
  return json{
      {"mode", ModeName()},
      {"table_state", StateName(m_GameState)},
      {"state", m_GameState},
      {"turn", m.m_FightTurn},
      {"match_mode", m.m_MatchMode == MATCH_NOTIFY_SAM ? "MATCH_NOTIFY_SAM" : "MATCH_NORMAL"},
      {"notify_sam_seat", m.m_PlayerIdNotifySam},
      {"notify_sam_time", m.m_fTimeNotifySam},
      {"match_playing", m.m_bMatchPlaying},
      {"last_block", m.m_PlayerIdLastBlock},
      {"current_player_block", m.currentPlayerBlockCard},
      {"last_player_block", m.lastPlayerBlockCard},
      {"winner", m.m_Winner},
      {"winner_special", m.m_WinnerSpecial},
      {"winner_type", m.m_WinnerType},
      {"table", table},
      {"special_sets", specials},
      {"played", cards(m.m_ListCardPlayed)},
      {"undealt", cards(m.m_ListCardUndealt)},
      {"autoplay", m_bAutoplay},
      {"chop", chop},
      {"seats", seats}};
}

// ------------------------------------------------------------------ keyboard and hint

void MatchTable::BindKeys() {
  m_BtnHint = FindButton(m_Root, "Buttons/BtnHint");
  if (m_BtnHint) m_BtnHint->on_click = [this] { ShowHint(); };
  m_FocusGO = m_Root->Find("Cards/Focus");
  if (m_FocusGO) m_FocusGO->SetActive(false);
  if ((m_KeyHelpGO = m_Root->Find("KeyHelp"))) {
    if (engine::Button* close = FindButton(m_KeyHelpGO, "BtnClose")) {
      close->on_click = [this] { SetKeyHelpShown(false); };
    }
    // The stored value means hidden, with 0 as the default, so the help appears until the player
    // has closed it once.
    m_KeyHelpGO->SetActive(platform::Prefs::GetInt(PREF_KEY_HELP_HIDDEN, 0) == 0);
  }
  focus_ = -1;
  // Ties the key events to this table until DestroyTable resets keys_.
  keys_ = engine::Subscription(engine::Input::Get().on_key,
                               std::function<void(int)>([this](int key) { OnTableKey(key); }));
}

// Stores the choice even when the template has no help panel, and BindKeys reads it the next time
// a table is built.
void MatchTable::SetKeyHelpShown(bool shown) {
  platform::Prefs::SetInt(PREF_KEY_HELP_HIDDEN, shown ? 0 : 1);
  if (m_KeyHelpGO) m_KeyHelpGO->SetActive(shown);
}

engine::Button* MatchTable::NextMatchButton() const {
  return Shown(m_BtnStart) ? m_BtnStart : nullptr;
}

// Keys act through the buttons' own Click, so they follow the same rules as the mouse. A key is
// marked as consumed only when it does something here; otherwise other listeners may still use it.
// Nothing happens while the table is hidden or covered, or when the key has already been taken.
void MatchTable::OnTableKey(int key) {
  using render::InputEvent;
  engine::Input& input = engine::Input::Get();
  if (!m_Root || !m_Root->ActiveInHierarchy() || input.KeyConsumed() || KeysCovered()) return;
  const auto press = [&input](engine::Button* b) {
    // A hidden or disabled button refuses the key. This is why Enter needs no turn test of its
    // own: the fight button is hidden when it is not the local player's turn.
    if (!Shown(b) || !b->interactable) return;
    input.ConsumeKey();
    b->Click();
  };
  const bool myTurn = m_GameState == states_.FIGHT_CARD && state_.m_FightTurn == 0;
  if (key == InputEvent::kKeyLeft || key == InputEvent::kKeyRight) {
    input.ConsumeKey();
    MoveFocus(key == InputEvent::kKeyLeft ? -1 : 1);
  } else if (key == InputEvent::kKeySpace) {
    // The focus is -1 until an arrow key has been used, and it may lie past the end of a hand that
    // has just become shorter.
    if (focus_ < 0 || focus_ >= static_cast<int>(m_ListCardInHand.size())) return;
    engine::Button* tap = m_ListCardInHand[focus_]->m_Transform->Get<engine::Button>();
    if (tap && tap->interactable) {
      input.ConsumeKey();
      tap->Click();
    }
  } else if (key == InputEvent::kKeyEnter) {
    press(m_BtnFight);
  } else if (key == InputEvent::Letter('p') || key == InputEvent::kKeyBackspace) {
    press(m_BtnPass);
  } else if (key == InputEvent::Letter('s')) {
    press(m_BtNotifySam);
  } else if (key == InputEvent::Letter('c')) {
    press(m_BtCancelSam);
  } else if (key == InputEvent::Letter('n')) {
    press(NextMatchButton());
  } else if (key == InputEvent::Letter('h')) {
    if (!myTurn) return;
    input.ConsumeKey();
    ShowHint();
  } else if (key == InputEvent::Letter('k') && m_KeyHelpGO) {
    input.ConsumeKey();
    SetKeyHelpShown(!m_KeyHelpGO->active());
  }
}

void MatchTable::MoveFocus(int step) {
  const int count = static_cast<int>(m_ListCardInHand.size());
  if (count == 0) return;
  // From no focus, left starts at the last card and right at the first. After that the focus stops
  // at the ends: with ten cards, a step right from 9 stays at 9.
  focus_ = focus_ < 0 ? (step < 0 ? count - 1 : 0) : std::clamp(focus_ + step, 0, count - 1);
  UpdateFocus();
}

void MatchTable::UpdateFocus() {
  if (!m_FocusGO) return;
  const int count = static_cast<int>(m_ListCardInHand.size());
  // Pulls the focus back after cards have been played. With an empty hand count is 0, so the focus
  // becomes -1 and the frame is hidden.
  if (focus_ >= count) focus_ = count - 1;
  const bool shown = focus_ >= 0 && m_GameState != states_.FINISH_MATCH;
  m_FocusGO->SetActive(shown);
  if (!shown) return;
  const engine::Node* card = m_ListCardInHand[focus_]->m_Transform;
  // The frame and the cards have different parents, so the place is passed on in world
  // coordinates.
  m_FocusGO->SetWorldPosition(card->World().position);
  m_FocusGO->scale = card->scale;
}

// Asks the bots' chooser for seat 0's play and lets it through only if the rules accept it.
// Outside the local player's turn the result is empty; within it, empty means pass. Both autoplay
// and ShowHint depend on this.
CardList MatchTable::HintPlay() {
  if (m_GameState != states_.FIGHT_CARD || state_.m_FightTurn != 0 || !Occupied(0)) return {};
  CardList choice = ChooseBotPlay(0);
  const std::span<const uint8_t> span(choice.data(), choice.size());
  if (!choice.empty() && DoCheckFightCard(span) != FIGHT_GRANTED) {
    LogRefusedBotPlay(0, state_.seats[0].Hand(), span);
    choice.clear();
  }
  // A lead must lay something: the lowest card.
  if (choice.empty() && state_.IsLead() && !Hand(0).empty()) choice.push_back(Hand(0)[0]);
  return choice;
}

// Makes the selection equal to the hint, raising and lowering cards as needed, but does not play
// it. Returns false when there is no turn to help with or nothing to play.
bool MatchTable::ShowHint() {
  if (m_GameState != states_.FIGHT_CARD || state_.m_FightTurn != 0 || !Occupied(0)) return false;
  const CardList choice = HintPlay();
  if (choice.empty()) {
    Toast(TEXT_NOTHING_BEATS);
    return false;
  }
  for (auto& card : m_ListCardInHand) {
    // A suggestion still waiting from an earlier tap would add its own cards to the hint in the
    // next frame.
    card->g_bCheckSuggestion = false;
    const bool wanted = choice.contains(card->GetValue());
    if (card->OnSelected() == wanted) continue;
    if (wanted) {
      card->Select();
    } else {
      card->UnSelect();
    }
  }
  return true;
}

// ------------------------------------------------------------------ the chop

void MatchTable::BindChop() {
  chop_ = m_Root->Find("Chop");
  if (chop_) chop_->SetActive(false);
}

bool MatchTable::ChopShown() const {
  return chop_ && chop_->active();
}

// Stops the waiting fade and the tweens of the root and of both children, which run on separate
// nodes. Any one left alive would disturb the next chop.
void MatchTable::HideChop() {
  chop_hide_.Stop();
  if (!chop_) return;
  engine::Tweener::Get().Kill(chop_);
  for (engine::Node* child : {chop_->Find("Flash"), chop_->Find("Stamp")}) {
    if (child) engine::Tweener::Get().Kill(child);
  }
  chop_->SetActive(false);
}

void MatchTable::ShowChop(const match::PlayEvent& ev) {
  // Played before the node test, so a template without the effect still gives the sound.
  PlaySound("blockoverride");
  if (!chop_ || ev.seat < 0 || ev.seat >= MAX_PLAYER) return;
  // Clears a chop still on screen, so that its fade cannot hide the new one.
  HideChop();
  // Over the middle of the four cards just laid, where they land.
  const int laid = static_cast<int>(ev.laid.size());
  // The counter already includes these cards. With 3 cards there before and 4 laid now it stands
  // at 7, so the first new slot is 3 and the middle is 3 + 1.5 = 4.5, between the second and third
  // of the new cards.
  const int first = m_CountFightInRound[static_cast<size_t>(ev.seat)] - laid;
  chop_->position = FightPosition(ev.seat, first) +
                    engine::Vec2{Layout().fight_spacing * static_cast<float>(laid - 1) / 2.f, 0.f};
  chop_->alpha = 1.f;
  chop_->SetActive(true);
  if (engine::Node* flash = chop_->Find("Flash")) {
    flash->alpha = 0.95f;
    flash->SetScale(0.55f);
    engine::Tweener::ScaleTo(flash, 1.25f, CHOP_FLASH);
    engine::Tweener::AlphaTo(flash, 0.f, CHOP_FLASH, engine::Ease::kInCubic);
  }
  if (engine::Node* stamp = chop_->Find("Stamp")) {
    // Beside the cards, not over them: above, or below at the top seat whose plate is above.
    stamp->position = {0.f, ev.seat == 2 ? -CHOP_STAMP_OFFSET : CHOP_STAMP_OFFSET};
    if (auto* sprite = stamp->Get<engine::Sprite>()) {
      sprite->SetSprite(ev.chop == BLOCK_TWO_BY_FOUR_KIND ? CHOP_TWO_SPRITE : CHOP_FOUR_SPRITE);
    }
    stamp->alpha = 0.f;
    stamp->SetScale(1.9f);
    engine::Tweener::ScaleTo(stamp, 1.f, CHOP_STAMP_IN, engine::Ease::kOutBack);
    // The stamp is fully visible after 60 percent of its entry, so the end of its shrink from 1.9
    // to 1 can be seen.
    engine::Tweener::AlphaTo(stamp, 1.f, CHOP_STAMP_IN * 0.6f);
  }
  engine::Node* node = chop_;
  // The hold is counted from the start of the effect, not from the end of the stamp's entry. The
  // handle is kept so that HideChop can cancel the fade before it begins.
  chop_hide_ = DelayAction(CHOP_HOLD, [node] {
    engine::Tweener::AlphaTo(node, 0.f, CHOP_FADE).OnComplete([node] { node->SetActive(false); });
  });
}
