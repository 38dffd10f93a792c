/*
 * Adds the classic table's screen and rules to MatchTable. Init builds the panel, binds its
 * widgets and creates the seats, and Destroy takes it all down again. Between them, Update drives
 * the match, the question panel and autoplay, while the start button checks the wallet before a
 * match begins. DealCard chooses between a controlled and a plain deal from counters it keeps
 * between matches. Block payments update the seats' gold and raise labels that are cleared when
 * the match resets.
 */
#include "table/sam_controller.hpp"

#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "engine/saturating.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "services/ads_overlay_ui.hpp"
#include "services/audio_manager.hpp"
#include "services/config.hpp"
#include "services/daily_mission_manager.hpp"
#include "services/dump.hpp"
#include "services/format_number.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"
#include "services/toast_ui.hpp"
#include "table/sam_card.hpp"
#include "table/sam_config.hpp"
#include "table/table_bet_option_controller.hpp"

namespace {

constexpr MatchTable::States kStates{
    SamController::STATE_INIT,        SamController::STATE_NEW_MATCH,
    SamController::STATE_DEAL_CARD,   SamController::STATE_NOTIFY_SAM,
    SamController::STATE_FIGHT_CARD,  SamController::STATE_FINISH_ROUND,
    SamController::STATE_FINISH_MATCH};

constexpr float kGoldLabelRise = 0.5f;
// Counted from the end of the rise: 0.5 + 2 hides a block label 2.5 s after it appears.
constexpr float kBlockLabelHide = 2.f;

std::string Amount(int64_t amount) {
  return Singleton<FormatNumber>::Instance().FormatAddChar(amount, ".");
}

}  // namespace

SamController::SamController() : MatchTable(kStates) {}

SamController::~SamController() {
  // The section's callback captures `this`, so it must not outlive the controller.
  DumpSections::Remove("controller");
}

// ------------------------------------------------------------------ building the table

void SamController::Init() {
  // A table built again replaces the old screen.
  if (engine::Node* old = TableNode()) {
    // The old panel was fetched first, so it can still be destroyed once DestroyTable has run.
    DestroyTable();
    old->Destroy();
  }
  engine::Node* parent = Singleton<SceneObjectManager>::Instance().UIPanelTransform();
  engine::Node* panel =
      parent ? Singleton<ResourceManager>::Instance().Instantiate(SamConfig::PANEL_PREFAB, parent)
             : nullptr;
  // A missing parent or prefab leads here too. Returning now matters because the binding below
  // uses m_Root without a check.
  if (!BuildTable(panel)) {
    logger::Error("The classic table cannot be built: its template is missing");
    return;
  }
  BindClassicWidgets();
  BindBoard();
  // The panel gets callbacks instead of values, so it sees the state, stake and hand of the moment
  // it asks. They capture `this`; Destroy drops the panel along with the table.
  m_Question = std::make_unique<SamQuestionPanel>(
      m_Root, SamQuestionPanel::Table{[this] { return TableState() == STATE_FIGHT_CARD; },
                                      [this] { return m_Bet; }, [this] { return Hand(0); },
                                      [this](int64_t gold) {
                                        if (SamPlayer* local = Player(0)) {
                                          local->UpdateGold(gold);
                                          local->UpdateUILabelGold();
                                        }
                                      },
                                      [this](float seconds, std::function<void()> done) {
                                        return DelayAction(seconds, std::move(done));
                                      }});
  m_CountMatchNotCardTwo = 0;
  // NewSeat passes m_Bet and m_Mode to each SamPlayer, so stake and mode are set up before the
  // players are created.
  InitBet();
  InitMode();
  CreatePlayers();
  UpdateTableBetInfoUI();
  HideGoldLabels();
  HideResultSprites();
  DumpSections::Set("controller", [this] { return DumpClassic(); });
  InitDone();
}

void SamController::BindClassicWidgets() {
  m_TableNormalGO = m_Root->Find("Table/TableNormal");
  m_TableVipGO = m_Root->Find("Table/TableVip");
  m_LBTableInfo = m_Root->FindComponent<engine::Label>("Labels/TableName");
  m_LBBetInfo = m_Root->FindComponent<engine::Label>("Labels/BetInfo/Bet");
  m_SprGoldBetInfo = m_Root->Find("Labels/BetInfo/Coin");
  m_BtnChooseTableBet = m_Root->Find("Buttons/BtnChooseBet");
  for (int s = 0; s < MAX_PLAYER; ++s) {
    m_WinLabelGO[s] = m_Root->Find("Finish/Win" + std::to_string(s));
    m_LoseLabelGO[s] = m_Root->Find("Finish/Lose" + std::to_string(s));
    m_ResultSpr[s] = m_Root->FindComponent<engine::Sprite>("Finish/Result" + std::to_string(s));
  }
  if (m_BtnStart) m_BtnStart->on_click = [this] { OnStartBtn(); };
  if (m_BtnBackToLobby) m_BtnBackToLobby->on_click = [this] { OnBackToLobby(); };
  GlobalController::BindRulesButton(m_Root->FindComponent<engine::Button>("Buttons/BtnRules"));
  if (m_BtnChooseTableBet) {
    if (auto* b = m_BtnChooseTableBet->Get<engine::Button>()) {
      // Setting this handler is also what lets ShowButtonStart offer the stake button.
      b->on_click = [this] { OnChooseTableBetBtn(); };
    }
  }
  m_BaseTableBetOptionGO = m_Root->Find("TableBetOption");
  m_TableBetOption = std::make_unique<TableBetOptionController>(m_BaseTableBetOptionGO);
  m_BtnChooseTableBetOk = m_Root->FindComponent<engine::Button>("TableBetOption/Base/BtnOk");
  if (m_BtnChooseTableBetOk) m_BtnChooseTableBetOk->on_click = [this] { OnChooseTableBetOk(); };
}

void SamController::Destroy() {
  DumpSections::Remove("controller");
  // Cards go first, while the board and the panel are both still there.
  if (board_) board_->DestroyCards();
  engine::Node* panel = TableNode();
  DestroyTable();
  if (panel) panel->Destroy();
  // These pointed into the panel just destroyed. Once null, they are skipped by the checks in
  // ShowButtonStart, ShowGoldLabel and HideGoldLabels.
  m_TableNormalGO = m_TableVipGO = m_SprGoldBetInfo = m_BtnChooseTableBet = nullptr;
  m_LBBetInfo = m_LBTableInfo = nullptr;
  m_WinLabelGO = {};
  m_LoseLabelGO = {};
  m_ResultSpr = {};
  board_.reset();
  m_BaseTableBetOptionGO = nullptr;
  m_BtnChooseTableBetOk = nullptr;
  m_TableBetOption.reset();
  m_Question.reset();
}

std::unique_ptr<MatchSeat> SamController::NewSeat(int seat) {
  return std::make_unique<SamPlayer>(m_PlayersLayer, SamConfig::PLAYER_PREFAB, seat, m_Bet, m_Mode);
}

// The mode matters here: solo play shifts seat 2's played cards by -20 in y.
const TableLayout& SamController::Layout() const {
  return SamConfig::Layout(m_Mode);
}

void SamController::PlaySound(const char* clip) const {
  Singleton<AudioManager>::Instance().PlaySound(clip);
}

void SamController::Toast(const std::string& text) const {
  if (ToastUI::instance) ToastUI::instance->Toast(text, EItemType::IT_None, 3.2f);
}

std::unique_ptr<CardView> SamController::NewCard(engine::Node* layer, uint8_t value, float scale,
                                                 int index, SamCardType role) const {
  return std::make_unique<SamCard>(layer, value, scale, index, role);
}

void SamController::Update(float delta) {
  // While the table is hidden nothing advances, and a rewarded video is not polled either.
  if (!IsShown()) return;
  if (const auto result = m_Video.Poll(); result != RewardedVideoRequest::Result::kNone) {
    OnProcessRewarded(result);
  }
  UpdateMatch(delta);
  if (m_Question) m_Question->Update(delta);
  if (Autoplay() && board_) board_->UpdateAutoplay(delta);
}

// ------------------------------------------------------------------ starting and dealing

void SamController::OnStartBtn() {
  // A press in any other state is ignored, so a running match cannot be started over.
  if (TableState() != STATE_NEW_MATCH) return;
  // Refusal returns before StartMatch. The toast names the gold needed: a stake of 1000 asks for
  // 1000 × 15 = 15000.
  if (!CanAfford(m_Bet)) {
    if (GlobalController::instance) {
      GlobalController::instance->ShowShop(true);
    } else if (ToastUI::instance) {
      // Without the cross-screen panels (a bare table in tests) the refusal still says why.
      ToastUI::instance->Toast(
          TEXT_NOT_ENOUGH_GOLD + Amount(static_cast<int64_t>(m_Bet) * SamConfig::MIN_RATIO),
          EItemType::IT_Gold);
    }
    return;
  }
  StartMatch();
}

engine::Button* SamController::NextMatchButton() const {
  // The board's button wins only while it is really visible, parents included; otherwise the
  // choice falls back to MatchTable's own.
  if (engine::Button* next = BoardShown() ? board_->ContinueButton() : nullptr;
      next && next->node()->ActiveInHierarchy()) {
    return next;
  }
  return MatchTable::NextMatchButton();
}

// Without a GlobalController only the ads overlay can cover the keys.
bool SamController::KeysCovered() const {
  const GlobalController* global = GlobalController::instance;
  return AdsOverlayUI::Covering() || (global && global->Covering());
}

void SamController::ShowButtonStart(bool show) {
  // The stake button comes with the stake dialog; until then the start button stands alone.
  const bool withStake = show && m_BtnChooseTableBet &&
                         m_BtnChooseTableBet->Get<engine::Button>() &&
                         m_BtnChooseTableBet->Get<engine::Button>()->on_click;
  if (m_BtnStart) {
    m_BtnStart->node()->SetActive(show);
    // With the stake button the pair sits at x = 150 and -150; alone, the start button is centred.
    m_BtnStart->node()->position =
        withStake ? engine::Vec2{150.f, -80.f} : engine::Vec2{0.f, -80.f};
  }
  if (m_BtnChooseTableBet) {
    m_BtnChooseTableBet->SetActive(withStake);
    m_BtnChooseTableBet->position = {-150.f, -80.f};
  }
}

void SamController::DealCard() {
  PlayerRole& role = Singleton<PlayerRole>::Instance();
  // Saturating matters because a count that wrapped to a negative would again pass as one of the
  // first deals.
  role.g_CountMatchForControlDealCard =
      engine::SaturatingIncrement(role.g_CountMatchForControlDealCard);
  platform::Prefs::SetInt(PlayerRole::KEY_COUNT_CONTROL_DEAL_CARD,
                          role.g_CountMatchForControlDealCard);
  bool help = false;
  // m_CountMatchNotCardTwo is the number of deals in a row that gave seat 0 no counted two. After
  // one, help is left to chance; after two it is certain.
  if (m_CountMatchNotCardTwo == 1) {
    help = engine::Random::Int(0, 3) < 2;
  } else if (m_CountMatchNotCardTwo >= 2) {
    help = true;
  }
  // The stake limit applies to both reasons: above CONTROL_DEAL_MAX_BET the deal is plain,
  // whatever the counters say.
  if ((role.g_CountMatchForControlDealCard <= CONTROL_DEAL_FIRST_DEALS || help) &&
      m_Bet <= CONTROL_DEAL_MAX_BET) {
    ControlDealCard(0);
  } else {
    DealPlainCards();
  }
  SortAllHands();
  bool twoOtherThanSpades = false;
  for (uint8_t c : Hand(0)) {
    // A two valued 39 or more does not count, so a hand with only that one still lengthens the
    // run.
    if (CardIsTwo(c) && c < 39) twoOtherThanSpades = true;
  }
  // Updated after either kind of deal: two hands without a counted two take it from 0 to 2, and
  // the next hand with one returns it to 0.
  m_CountMatchNotCardTwo = twoOtherThanSpades ? 0 : m_CountMatchNotCardTwo + 1;
  PlayDeal();
}

// ------------------------------------------------------------------ blocks

void SamController::OnBlockSettled(int winner, int loser, int blocks) {
  // The cast comes first, so the whole product is computed in 64 bits.
  const int64_t amount = static_cast<int64_t>(blocks) * BLOCK_RATIO * m_Bet;
  if (amount <= 0) return;
  if (winner == 0)
    Singleton<DailyMissionManager>::Instance().HandleGameSam(false, false, 0, true, false);
  ShowEffectOverride(winner, loser, amount);
}

void SamController::ShowEffectOverride(int winner, int loser, int64_t amount) {
  // Payments pile up here over the match; OnResetMatch empties the list.
  m_BlockPayments.push_back({winner, loser, amount});
  Singleton<AudioManager>::Instance().PlaySound("blockoverride");
  const TableLayout& layout = Layout();
  auto blockStart = [&](int seat, bool win) {
    engine::Vec2 at = layout.seats[seat].gold_label;
    // For seat 0 the shift turns {70, -376} into {-440, -120}, from where the label rises 60.
    if (seat == 0) at += win ? SamConfig::BLOCK_WIN_SHIFT_SEAT0 : SamConfig::BLOCK_LOSS_SHIFT_SEAT0;
    if (seat == 2) at += SamConfig::BLOCK_SHIFT_SEAT2;
    return at;
  };
  // The local seat's labels rise less, in the gap between the hand and the cards on the table.
  auto blockRise = [](int seat) {
    // An empty value leaves the distance to ShowGoldLabel's default for the seat.
    return seat == 0 ? std::optional<float>(SamConfig::BLOCK_RISE_SEAT0) : std::nullopt;
  };
  if (SamPlayer* w = Player(winner)) {
    w->UpdateGold(amount);
    w->UpdateUILabelGold();
    ShowGoldLabel(winner, amount, true, blockStart(winner, true), kBlockLabelHide,
                  blockRise(winner));
  }
  if (SamPlayer* l = Player(loser)) {
    // Only the seat's gold takes the negative amount; the label below gets the positive one, since
    // ShowGoldLabel adds the sign itself.
    l->UpdateGold(-amount);
    l->UpdateUILabelGold();
    HideStatus(loser);
    ShowGoldLabel(loser, amount, false, blockStart(loser, false), kBlockLabelHide,
                  blockRise(loser));
  }
}

void SamController::ShowGoldLabel(int seat, int64_t amount, bool win, engine::Vec2 start,
                                  float hideAfter, std::optional<float> rise) {
  engine::Node* node = win ? m_WinLabelGO[seat] : m_LoseLabelGO[seat];
  if (!node) return;
  auto* label = node->Get<engine::Label>();
  if (label) label->SetText((win ? "+" : "-") + Amount(amount));
  if (engine::Node* coin = node->Find("Coin"); coin && label) {
    // The coin follows the text: after it, or before it at seat 1 where the text ends at the
    // screen's edge.
    coin->position.x = seat == 1 ? -label->TextWidth() - 4.f : label->TextWidth() + 4.f;
  }
  // Each label has its own timer, wins first and losses after them: with four players, seat 2 uses
  // 2 for a win and 6 for a loss.
  engine::ActionHandle& hide = label_hide_[static_cast<size_t>((win ? 0 : MAX_PLAYER) + seat)];
  hide.Stop();
  // A label can be shown again while still rising; the old tween would pull it away from its new
  // start.
  engine::Tweener::Get().Kill(node);
  node->position = start;
  node->SetActive(true);
  // By default labels rise 116, but the top seat's drop 76, away from the screen's upper edge.
  if (!rise) rise = seat == 2 ? -SamConfig::GOLD_LABEL_DROP_SEAT2 : SamConfig::GOLD_LABEL_RISE;
  engine::Tweener::MoveTo(node, start + engine::Vec2{0.f, *rise}, kGoldLabelRise);
  // With hideAfter at 0 or less no timer starts, and the label stays until HideGoldLabels or a
  // later call for the same label.
  if (hideAfter > 0.f) {
    hide = DelayAction(kGoldLabelRise + hideAfter, [node] { node->SetActive(false); });
  }
}

void SamController::HideGoldLabels() {
  // Timers stop before the nodes are hidden, so none left from this match can switch off a label
  // shown in the next.
  for (auto& h : label_hide_) h.Stop();
  for (int s = 0; s < MAX_PLAYER; ++s) {
    for (engine::Node* n : {m_WinLabelGO[s], m_LoseLabelGO[s]}) {
      if (!n) continue;
      engine::Tweener::Get().Kill(n);
      n->SetActive(false);
    }
  }
}

void SamController::OnResetMatch() {
  m_BlockPayments.clear();
  HideGoldLabels();
  HideResultSprites();
  if (m_Question) m_Question->ForceHideQuestion();
}

void SamController::OnFinishDealCard() {
  // m_Question is null before a successful Init and after Destroy, hence the check here and in the
  // handlers below.
  if (m_Question) m_Question->OnDeal();
}

void SamController::OnOpenNotifySam() {
  if (m_Question) m_Question->OnPlayOpens();
}

void SamController::OnShowCardRemain() {
  if (m_Question) m_Question->ForceHideQuestion();
}

void SamController::OnBackToLobby() {
  // The table is taken down before the lobby opens; without a Main object this just closes the
  // table.
  Destroy();
  if (Main::Instance) Main::Instance->GoToLobby();
}
