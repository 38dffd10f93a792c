// The classic table's stake and seats: the stake at start and its correction, the aid gift,
// the table's name and look, the seats of the mode, bots arriving and leaving, and the
// stake-and-mode dialog.
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/config.hpp"
#include "services/format_number.hpp"
#include "services/player_role.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_config.hpp"
#include "table/sam_controller.hpp"
#include "table/sam_stakes.hpp"
#include "table/table_bet_option_controller.hpp"

namespace {

// VisiblePlayer waits this long too, so a bot is refilled and slid back in just when its slide out
// is due to end.
constexpr float kSeatSlide = 0.5f;  // a bot sliding off or in
// Covers a whole exchange of bots: 0.5 s out and 0.5 s in, with 0.2 s to spare.
constexpr float kButtonsAfterDialog = 1.2f;

}  // namespace

// ------------------------------------------------------------------ the stake

void SamController::InitBet() {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  const int stored = role.GetTableBet(Config::GAME_ID_SAM);
  m_Bet = SamStakes::InitialBet(stored);
  // A stored 0 passes without a warning and is not written back here; another value that
  // InitialBet replaces is logged and overwritten.
  if (stored != m_Bet && stored != 0) {
    logger::Warn("Stored stake " + std::to_string(stored) + " is no stake of the table; using " +
                 std::to_string(m_Bet));
    role.UpdateTableBet(m_Bet, Config::GAME_ID_SAM);
  }
  // The correction comes before the aid because GiveAidIfDue weighs the wallet against m_Bet.
  if (!CanAfford(m_Bet)) CorrectionBet();
  GiveAidIfDue();
}

void SamController::CorrectionBet() {
  if (CanAfford(m_Bet)) return;
  // The lowered choice is stored as well, so the next start reads the corrected stake and not the
  // one the wallet could not cover.
  m_Bet = SamStakes::CorrectionBet(Singleton<PlayerRole>::Instance().GetGold(), m_Bet);
  Singleton<PlayerRole>::Instance().UpdateTableBet(m_Bet, Config::GAME_ID_SAM);
}

bool SamController::GiveAidIfDue() {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  if (!SamStakes::AidDue(role.GetGold(), m_Bet, role.g_AidNum, Config::MAX_AID_NUM)) return false;
  role.UpdateGold(Config::BONUS_AID, true);
  if (ToastUI::instance) {
    ToastUI::instance->Toast(SamStakes::AidText(Config::BONUS_AID), EItemType::IT_Gold, 3.2f);
  }
  // The count is raised in memory and in the preference store together; AidDue compares it with
  // MAX_AID_NUM.
  role.g_AidNum += 1;
  platform::Prefs::SetInt(PlayerRole::KEY_AID, role.g_AidNum);
  return true;
}

bool SamController::CanAfford(int bet) const {
  return SamStakes::CanAfford(Singleton<PlayerRole>::Instance().GetGold(), bet);
}

std::string SamController::GetTableName(int bet) {
  return SamStakes::GetTableName(bet);
}

void SamController::UpdateTableBetInfoUI() {
  if (m_LBBetInfo) {
    m_LBBetInfo->SetText(
        Singleton<FormatNumber>::Instance().FormatShorter(static_cast<int64_t>(m_Bet)));
    m_LBBetInfo->node()->position.x = 18.f;
    // The width has to be read after SetText. With a text 80 wide the coin lands at -(80 / 2) - 1
    // = -41.
    if (m_SprGoldBetInfo) m_SprGoldBetInfo->position.x = -(m_LBBetInfo->TextWidth() / 2.f) - 1.f;
  }
  if (m_LBTableInfo) m_LBTableInfo->SetText(GetTableName(m_Bet));
  const bool vip = SamStakes::IsVipTable(m_Bet);
  if (m_TableNormalGO) m_TableNormalGO->SetActive(!vip);
  if (m_TableVipGO) m_TableVipGO->SetActive(vip);
}

// ------------------------------------------------------------------ the seats

void SamController::InitMode() {
  m_Mode = Singleton<PlayerRole>::Instance().GetMode(Config::GAME_ID_SAM);
  if (m_Mode != Config::MODE_SOLO && m_Mode != Config::MODE_3PLAYER &&
      m_Mode != Config::MODE_FULL) {
    logger::Warn("Stored table mode " + std::to_string(m_Mode) + " is unknown; using four seats");
    // The fallback is held in memory only; the stored mode is left as it was.
    m_Mode = Config::MODE_FULL;
  }
}

void SamController::CreatePlayers() {
  for (int seat : SamStakes::SeatsOfMode(m_Mode)) CreatePlayer(seat, true);
}

void SamController::CreatePlayer(int seat, bool visible) {
  // Occupied seats are skipped, so CreatePlayers can run again after a change of mode: it adds the
  // missing seats and keeps the bots already sitting.
  if (seat < 0 || seat >= MAX_PLAYER || Occupied(seat)) return;
  CreateSeat(seat);
  if (MatchSeat* s = Seat(seat)) s->m_Transform->SetActive(visible);
}

void SamController::InvisiblePlayer(int seat, bool modeChanged) {
  // With modeChanged false the seat survives the slide and VisiblePlayer can bring it back. With
  // true the seat is removed at the end if the mode has no place for it, judged by m_Mode at that
  // moment.
  SlideSeat(seat, Layout().seats[seat].offscreen, kSeatSlide, [this, seat, modeChanged] {
    if (!modeChanged || !IsShown()) return;
    if (!SamStakes::SeatInMode(seat, m_Mode)) RemoveSeat(seat);
  });
}

void SamController::VisiblePlayer(int seat) {
  DelayAction(kSeatSlide, [this, seat] {
    // The player is looked up after the wait and not captured, since InvisiblePlayer may have
    // removed the seat meanwhile.
    SamPlayer* p = Player(seat);
    // A seat the mode no longer uses is on its way out: refilling it would stop its slide and
    // with it the removal.
    if (!p || !SamStakes::SeatInMode(seat, m_Mode)) return;
    // SetInfo draws a fresh avatar, name and purse, so the one who slides in is a new bot. It
    // reads m_Bet now, after any correction made during the wait.
    p->SetInfo(seat, m_Bet, m_Mode);
    SlideSeat(seat, Layout().seats[seat].waiting, kSeatSlide);
  });
}

void SamController::ReplaceBrokeBots() {
  // Seat 0 is the local player, who is never replaced; OnPrepareNewMatch corrects the stake for
  // that one instead.
  for (int s = 1; s < MAX_PLAYER; ++s) {
    const SamPlayer* bot = Player(s);
    if (!bot || !SamStakes::BotMustLeave(bot->g_lGold, m_Bet)) continue;
    InvisiblePlayer(s, false);
    VisiblePlayer(s);
  }
}

void SamController::OnPrepareNewMatch() {
  if (board_) board_->DestroyCards();
  ReplaceBrokeBots();
  if (!CanAfford(m_Bet)) {
    CorrectionBet();
    GiveAidIfDue();
    // The aid may have changed the wallet, so the gold label is redrawn along with the stake.
    if (SamPlayer* local = Player(0)) local->UpdateUILabelGold();
    UpdateTableBetInfoUI();
  }
}

// ------------------------------------------------------------------ the stake-and-mode dialog

void SamController::OnChooseTableBetBtn() {
  if (TableState() != STATE_NEW_MATCH || !m_TableBetOption) return;
  m_TableBetOption->Show();
  m_TableBetOption->InitCurrentBetIndex(
      SamStakes::BetIndex(m_Bet),
      SamStakes::MaxAffordableIndex(Singleton<PlayerRole>::Instance().GetGold()), m_Mode);
}

void SamController::ChangeBet(int bet) {
  m_Bet = bet;
  UpdateTableBetInfoUI();
  Singleton<PlayerRole>::Instance().UpdateTableBet(m_Bet, Config::GAME_ID_SAM);
}

void SamController::OnChooseTableBetOk() {
  if (!m_TableBetOption) return;
  m_TableBetOption->OnHide();
  const int level = m_TableBetOption->GetCurrentBetIndex();
  const int mode = m_TableBetOption->GetCurrentMode();
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  bool betChanged = false;
  // An index outside BETS counts as no change of stake.
  if (level >= 0 && level < SamStakes::NUMBER_BET_LEVEL &&
      SamStakes::BETS[static_cast<size_t>(level)] != m_Bet) {
    betChanged = true;
    ChangeBet(SamStakes::BETS[static_cast<size_t>(level)]);
  }
  const bool modeChanged = mode != m_Mode;
  if (modeChanged) {
    m_Mode = mode;
    role.UpdateMode(m_Mode, Config::GAME_ID_SAM);
  }
  // Confirming the same choice keeps the bots and leaves the start button alone.
  if (!betChanged && !modeChanged) return;
  ShowButtonStart(false);
  // New seats must exist before the loop, so that they go through the same slide and refill as the
  // others.
  if (modeChanged) CreatePlayers();
  for (int s = 1; s < MAX_PLAYER; ++s) {
    if (!Occupied(s)) continue;
    // A change of stake alone replaces the bots too, because their purses are drawn from the
    // stake. A seat the new mode drops slides out and is removed, and VisiblePlayer passes over
    // it.
    InvisiblePlayer(s, modeChanged);
    VisiblePlayer(s);
  }
  DelayAction(kButtonsAfterDialog, [this] {
    // The state is checked again because it may have moved on during the wait.
    if (TableState() == STATE_NEW_MATCH) ShowButtonStart(true);
  });
}
