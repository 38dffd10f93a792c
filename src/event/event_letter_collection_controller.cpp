/*
 * Runs a daily cycle in which the player collects letters and claims gold for complete phrases,
 * with the progress kept in platform prefs. Init builds the weighted reward table, restores the
 * stored progress and subscribes to won matches; Update then counts down the current state and
 * switches it, which also clears letters and phrase statuses. PlayMatch draws a reward and lays
 * out nine results, OpenCell deals them out in order, and the fifth turn adds the reward's letters
 * to the collection, which can make a phrase claimable. Listeners learn of changes through static
 * multicasts.
 */
#include "event/event_letter_collection_controller.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "event/global_event_letter_collection.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "rules/util.hpp"
#include "services/config.hpp"
#include "services/dump.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/match_wins.hpp"
#include "services/player_role.hpp"
#include "services/time_util.hpp"

using C = EventLetterCollectionController;

namespace {

// The weight is the number of entries a letter gets in the draw table of LoadRewards. Weights must
// stay above 0, because LoadCollection takes a weight of 0 to mean an unknown id. Ids must stay
// below 100, so that the pair keys id * 100 + id cannot meet a single letter's key.
constexpr std::array<C::LetterDef, 20> kLetters = {{
    {LetterItem::ID_D, "D", 4},   {LetterItem::ID_V, "V", 10},  {LetterItem::ID_OO, "Ô", 20},
    {LetterItem::ID_AA, "Â", 30}, {LetterItem::ID_C, "C", 120}, {LetterItem::ID_H, "H", 120},
    {LetterItem::ID_U, "U", 120}, {LetterItem::ID_B, "B", 120}, {LetterItem::ID_A, "A", 120},
    {LetterItem::ID_N, "N", 120}, {LetterItem::ID_G, "G", 120}, {LetterItem::ID_I, "I", 120},
    {LetterItem::ID_T, "T", 120}, {LetterItem::ID_R, "R", 120}, {LetterItem::ID_S, "S", 120},
    {LetterItem::ID_M, "M", 120}, {LetterItem::ID_L, "L", 120}, {LetterItem::ID_E, "E", 120},
    {LetterItem::ID_O, "O", 120}, {LetterItem::ID_K, "K", 120},
}};

using L = LetterItem;
// A phrase is known by its index here, and kPhraseGold, g_PhraseStatus and the stored status list
// use the same index. Reordering the rows would attach stored statuses to other phrases.
const std::array<std::vector<uint8_t>, C::NUMBER_PHRASE> kPhrases = {{
    {L::ID_C, L::ID_H, L::ID_U, L::ID_C, L::ID_B, L::ID_A, L::ID_N},
    {L::ID_G, L::ID_I, L::ID_A, L::ID_I, L::ID_T, L::ID_R, L::ID_I},
    {L::ID_S, L::ID_AA, L::ID_M},
    {L::ID_L, L::ID_OO, L::ID_C},
    {L::ID_V, L::ID_U, L::ID_I, L::ID_V, L::ID_E},
    {L::ID_G, L::ID_O, L::ID_O, L::ID_D, L::ID_L, L::ID_U, L::ID_C, L::ID_K},
}};
constexpr std::array<int64_t, C::NUMBER_PHRASE> kPhraseGold = {100000,  250000,   1000000,
                                                               5000000, 25000000, 200000000};

// The parts of `text` split at `sep`, each a decimal integer or nothing when it is not one (with a
// log line naming the key).
std::vector<std::optional<int>> SplitParts(const std::string& text, char sep, const char* key) {
  // Unreadable parts keep their place as nothing, so callers can still rely on positions: "5##7"
  // split at '#' gives 5, nothing, 7. Empty text gives one empty part, not an empty list.
  std::vector<std::optional<int>> values;
  size_t start = 0;
  // The comparison includes the end of the text, so a trailing separator yields a last empty part.
  // After the final part, start is size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(sep, start);
    if (end == std::string::npos) end = text.size();
    const std::string_view part(text.data() + start, end - start);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // from_chars stops at the first character that is not a digit, so the end pointer is checked
    // to refuse "12x". A number too large for int arrives as an error code, while a leading minus
    // is accepted, which the -1 of an unturned cell needs.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) {
      logger::Warn(std::string("Letter event: skipped \"") + std::string(part) + "\" in " + key);
      values.emplace_back();
    } else {
      values.emplace_back(v);
    }
    start = end + 1;
  }
  return values;
}

// The decimal integers of `text`, the parts that are not one left out.
std::vector<int> SplitInts(const std::string& text, char sep, const char* key) {
  std::vector<int> values;
  for (const auto& v : SplitParts(text, sep, key)) {
    if (v) values.push_back(*v);
  }
  return values;
}

// Writes the form that SplitParts reads back: 5 and 6 joined with '#' give "5#6". No values give
// empty text.
std::string Join(const auto& values, char sep) {
  std::string text;
  for (const auto& v : values) {
    if (!text.empty()) text += sep;
    text += std::to_string(static_cast<int>(v));
  }
  return text;
}

const char* StateName(EventLCState s) {
  return s == EventLCState::Running ? "Running" : "Waitting";
}

}  // namespace

const std::array<C::LetterDef, 20>& C::Letters() {
  return kLetters;
}

const char* C::LetterName(int letterId) {
  for (const LetterDef& l : kLetters) {
    if (l.id == letterId) return l.name;
  }
  return "";
}

int C::LetterWeight(int letterId) {
  for (const LetterDef& l : kLetters) {
    if (l.id == letterId) return l.weight;
  }
  return 0;
}

// The product over three times the sum, cut down to a whole number. Two weights of 120 give 14400
// / 720 = 20 entries and 4 with 120 gives 480 / 372, so 1. Weights 4 and 10 give 40 / 42, so 0:
// that pair is in g_MapRewards but is not drawn.
int C::PairWeight(int wi, int wj) {
  const float n = static_cast<float>(wi * wj) / (3.f * static_cast<float>(wi + wj));
  return static_cast<int>(n);
}

// Registers a section that reads the live state each time it is called. The callback holds this,
// so the destructor has to remove it.
C::EventLetterCollectionController() {
  DumpSections::Set("event", [this] {
    nlohmann::json reward = nullptr;
    if (!g_LetterReward.items.empty()) {
      nlohmann::json letters = nlohmann::json::array();
      for (const LetterItem& l : g_LetterReward.items) letters.push_back(l.Name);
      reward = {{"prize", g_LetterReward.prizeId}, {"letters", letters}};
    }
    nlohmann::json results = nlohmann::json::array();
    for (const LetterItem& l : g_ItemResults) results.push_back(l.Name);
    nlohmann::json cells = nlohmann::json::array();
    for (int id : g_OpenedLetterId) cells.push_back(id < 0 ? "" : LetterName(id));
    nlohmann::json collection = nlohmann::json::array();
    for (uint8_t id : g_CollectionLetterIds) collection.push_back(LetterName(id));
    const char* game = g_GameState == GAME_STATE_PLAY           ? "play"
                       : g_GameState == GAME_STATE_FINISH_MATCH ? "finish"
                                                                : "begin";
    return nlohmann::json{
        {"state", StateName(eventState)},
        {"seconds_left", static_cast<int64_t>(TimeLeft())},
        {"ticket_point", g_TicketPoint},
        {"tickets", Singleton<PlayerRole>::Instance().GetTicketLetterCollection()},
        {"collection", collection},
        {"phrases", g_PhraseStatus},
        {"game",
         {{"state", game},
          {"reward", reward},
          {"results", results},
          {"cells", cells},
          {"opened", g_NumberCellOpen}}},
        {"ui", GlobalEventLetterCollection::instance
                   ? GlobalEventLetterCollection::instance->DumpUI()
                   : nlohmann::json(nullptr)}};
  });
}

C::~EventLetterCollectionController() {
  DumpSections::Remove("event");
  // The multicasts are static and outlive the controller, so their listeners are dropped here.
  OnNotifyChangeCollectionUI.Clear();
  OnNotifyChangeTicketPoint.Clear();
  OnNotifyChangeEventState.Clear();
}

// The order matters. LoadPickGame comes last: it checks ids against the tables of LoadRewards, and
// a finished game adds its letters to the loaded collection. Run before LoadTimerEvent, those
// letters could be wiped by the reset that a new state brings.
void C::Init() {
  LoadRewards();
  ResetMatch();
  g_GameState = GAME_STATE_BEGIN_MATCH;
  LoadCollection();
  g_TicketPoint = platform::Prefs::GetInt(KEY_TICKET_POINT, 0);
  LoadTimerEvent();
  LoadPickGame();
  m_Wins = engine::Subscription(MatchWins::OnNotifyLocalPlayerWon,
                                std::function<void(int, int)>([this](int gameId, int mode) {
                                  HandleAddTicketPoint(gameId, mode);
                                }));
}

// Only the timer of the current state runs. The switch comes on the first call that finds it below
// 0. Waiting lasts 21600 seconds and running 86400 - 21600 = 64800, so one full cycle takes a day.
void C::Update(float delta) {
  if (eventState == EventLCState::Running) {
    if (fTimerRunningEvent >= 0) {
      fTimerRunningEvent -= delta;
    } else {
      SetTimerWaittingEvent(fTotalTimeWaittingEvent);
    }
  } else {
    if (fTimerWaittingEvent >= 0) {
      fTimerWaittingEvent -= delta;
    } else {
      SetTimerRunningEvent(kDaySeconds - fTotalTimeWaittingEvent);
    }
  }
}

// ------------------------------------------------------------------ ticket points

void C::HandleAddTicketPoint(int gameId, int mode) {
  int point = 0;
  if (gameId == Config::GAME_ID_SAM_CLIMBING_TOWER) {
    point = 1;
  } else if (gameId == Config::GAME_ID_SAM) {
    switch (mode) {
      case Config::MODE_SOLO:
        point = 2;
        break;
      case Config::MODE_3PLAYER:
        point = 3;
        break;
      case Config::MODE_FULL:
        point = 4;
        break;
      default:
        break;
    }
  }
  AddTicketPoint(point);
}

// Points beyond a ticket are carried over: 10 + 4 = 14 gives one ticket and leaves 2. One call
// gives at most one ticket, which fits the largest win, since 11 + 4 = 15 leaves 3.
void C::AddTicketPoint(int point) {
  if (point <= 0) return;
  g_TicketPoint += point;
  bool bFreeTicket = false;
  if (g_TicketPoint >= MAX_TICKET_POINT) {
    g_TicketPoint -= MAX_TICKET_POINT;
    Singleton<PlayerRole>::Instance().UpdateTicketLetterCollection(1);
    bFreeTicket = true;
  }
  // Sent after the points and the ticket are updated, because listeners read the new count from
  // the controller. The flag tells them that the count has just wrapped.
  OnNotifyChangeTicketPoint.Invoke(bFreeTicket);
  SaveTicketPoint();
}

void C::SaveTicketPoint() {
  platform::Prefs::SetInt(KEY_TICKET_POINT, g_TicketPoint);
}

// ------------------------------------------------------------------ the reward table

void C::LoadRewards() {
  g_MapLetters.clear();
  g_MapRewards.clear();
  m_LetterIds.clear();
  m_RewardProbabilities.clear();
  // Every letter is drawable, so that every phrase can be completed.
  for (const LetterDef& def : kLetters) {
    const LetterItem item{def.id, def.name};
    g_MapLetters[def.id] = item;
    m_LetterIds.push_back(def.id);
    g_MapRewards[def.id] = LetterReward{def.id, {item}};
    m_RewardProbabilities.insert(m_RewardProbabilities.end(), def.weight, def.id);
  }
  for (size_t i = 0; i < kLetters.size(); ++i) {
    // j starts after i, so each pair is entered once, under the id of the letter that comes first
    // in the list. C (5) and H (6) get prize 506, and there is no 605.
    for (size_t j = i + 1; j < kLetters.size(); ++j) {
      const LetterDef& a = kLetters[i];
      const LetterDef& b = kLetters[j];
      const int prize = a.id * 100 + b.id;
      g_MapRewards[prize] = LetterReward{prize, {{a.id, a.name}, {b.id, b.name}}};
      m_RewardProbabilities.insert(m_RewardProbabilities.end(), PairWeight(a.weight, b.weight),
                                   prize);
    }
  }
}

// The reference points into g_MapRewards and becomes invalid when LoadRewards clears the map;
// PlayMatch copies it at once.
const LetterReward& C::GetReward() const {
  const int pos = engine::Random::Int(0, static_cast<int>(m_RewardProbabilities.size()));
  return g_MapRewards.at(m_RewardProbabilities[static_cast<size_t>(pos)]);
}

LetterItem C::Letter(int id) const {
  auto it = g_MapLetters.find(id);
  return it == g_MapLetters.end() ? LetterItem{} : it->second;
}

// ------------------------------------------------------------------ the pick game

void C::ResetMatch() {
  g_NumberCellOpen = 0;
  // -1 marks an unturned cell. The array's initial zeros would count as turned in IsCellOpened, so
  // a reset has to come before the first game.
  g_OpenedLetterId.fill(-1);
  g_LetterReward = LetterReward{};
  g_ItemResults.clear();
}

// The reward is drawn before GenerateResult, which builds the results around it. The outcome is
// therefore fixed here, and which cells the player turns does not change it.
void C::PlayMatch() {
  ResetMatch();
  g_GameState = GAME_STATE_PLAY;
  g_LetterReward = GetReward();
  GenerateResult();
  SavePickGame();
}

// Builds nine results, of which the first five are the ones the player will see turned. Among
// those five exactly the reward's letters appear twice; the last four only fill the cells left
// over.
void C::GenerateResult() {
  std::vector<int> remaining;
  for (int id : m_LetterIds) {
    const bool inReward = std::any_of(g_LetterReward.items.begin(), g_LetterReward.items.end(),
                                      [id](const LetterItem& l) { return l.ID == id; });
    // Filler letters exclude the reward's own, otherwise a filler could make a third copy. At
    // least 18 of the 20 letters remain, so the fixed indexes below stay in range.
    if (!inReward) remaining.push_back(id);
  }
  Util::Shuffle(remaining, engine::Random::Get());
  std::vector<LetterItem> first, second;
  const auto& items = g_LetterReward.items;
  if (items.size() == 1) {
    // For a single letter X the first five are X, X, r0, r1, r2 and the last four r0, r1, r2, r3.
    // The fillers find their doubles only among the cells that stay unturned.
    first = {items[0], items[0]};
    for (int k = 0; k < 3; ++k) first.push_back(Letter(remaining[k]));
    for (int k = 0; k < 4; ++k) second.push_back(Letter(remaining[k]));
  } else if (items.size() == 2) {
    // For a pair A, B the first five are B, B, A, A, r0 and the last four r0, r1, r1, r2.
    first = {items[1], items[1], items[0], items[0], Letter(remaining[0])};
    second = {Letter(remaining[0]), Letter(remaining[1]), Letter(remaining[1]),
              Letter(remaining[2])};
  }
  // The two groups are shuffled apart and then joined. Shuffling all nine together could move a
  // reward letter out of the first five and break the match the player is meant to see.
  Util::Shuffle(first, engine::Random::Get());
  Util::Shuffle(second, engine::Random::Get());
  g_ItemResults = first;
  g_ItemResults.insert(g_ItemResults.end(), second.begin(), second.end());
}

bool C::IsCellOpened(int index) const {
  return index >= 0 && index < NUMBER_CELL && g_OpenedLetterId[static_cast<size_t>(index)] >= 0;
}

// The cell takes the next result in turning order, not the one at its own index: if cell 7 is
// turned first, it shows g_ItemResults[0].
bool C::OpenCell(int index) {
  if (g_GameState != GAME_STATE_PLAY || index < 0 || index >= NUMBER_CELL) return false;
  if (IsCellOpened(index) || g_NumberCellOpen >= MAX_CELL_OPEN) return false;
  if (g_NumberCellOpen >= static_cast<int>(g_ItemResults.size())) return false;
  g_OpenedLetterId[static_cast<size_t>(index)] = g_ItemResults[g_NumberCellOpen].ID;
  ++g_NumberCellOpen;
  // The state is not stored as such; LoadPickGame works it out again from the number of turned
  // cells.
  if (g_NumberCellOpen >= MAX_CELL_OPEN) g_GameState = GAME_STATE_FINISH_MATCH;
  // Stored before the letters are handed out: a run cut off in between hands them out again.
  SavePickGame();
  if (g_GameState == GAME_STATE_FINISH_MATCH) FinishMatch();
  return true;
}

// Letters already in the collection are skipped, so running this again for a restored finished
// game adds no duplicates.
void C::FinishMatch() {
  bool added = false;
  for (const LetterItem& l : g_LetterReward.items) {
    if (HasCollected(l.ID)) continue;
    AddCollectionLetterId(l.ID);
    added = true;
  }
  if (added) OnNotifyChangeCollectionUI.Invoke();
}

void C::BeginMatch() {
  ResetMatch();
  g_GameState = GAME_STATE_BEGIN_MATCH;
  platform::Prefs::DeleteKey(KEY_PICK_GAME);
}

// Does nothing before a game starts, so it cannot bring back the key that BeginMatch deleted.
void C::SavePickGame() const {
  if (g_GameState == GAME_STATE_BEGIN_MATCH) return;
  std::vector<int> results;
  for (const LetterItem& l : g_ItemResults) results.push_back(l.ID);
  platform::Prefs::SetString(KEY_PICK_GAME, std::to_string(g_LetterReward.prizeId) + "/" +
                                                Join(results, ',') + "/" +
                                                Join(g_OpenedLetterId, ','));
}

// Restores a game only when all its parts agree. The checks run before any member is changed, and
// a failed one goes through reject, which also removes the key so that the same text is not read
// again next time.
void C::LoadPickGame() {
  if (!platform::Prefs::HasKey(KEY_PICK_GAME)) return;
  const std::string text = platform::Prefs::GetString(KEY_PICK_GAME, "");
  auto reject = [&](const std::string& why) {
    logger::Warn(std::string("Letter event: dropped the stored pick game in ") + KEY_PICK_GAME +
                 " (" + why + "): " + text);
    platform::Prefs::DeleteKey(KEY_PICK_GAME);
    ResetMatch();
    g_GameState = GAME_STATE_BEGIN_MATCH;
  };
  const size_t a = text.find('/');
  const size_t b = a == std::string::npos ? a : text.find('/', a + 1);
  if (b == std::string::npos) return reject("not three parts");
  // SplitInts drops unreadable parts, so a damaged prize shows up as a wrong count. Results and
  // cells use SplitParts, because there the position has a meaning.
  const auto prize = SplitInts(text.substr(0, a), ',', KEY_PICK_GAME);
  const auto results = SplitParts(text.substr(a + 1, b - a - 1), ',', KEY_PICK_GAME);
  const auto cells = SplitParts(text.substr(b + 1), ',', KEY_PICK_GAME);
  if (prize.size() != 1 || !g_MapRewards.contains(prize[0])) return reject("unknown prize");
  if (results.size() != NUMBER_CELL || cells.size() != NUMBER_CELL) return reject("not nine cells");
  for (const auto& id : results) {
    if (!id || !g_MapLetters.contains(*id)) return reject("unknown letter");
  }
  // The turned cells show the first results, in turning order.
  std::vector<int> shown;
  for (const auto& id : cells) {
    if (!id || (*id != -1 && !g_MapLetters.contains(*id))) return reject("unknown letter");
    if (*id != -1) shown.push_back(*id);
  }
  if (shown.size() > static_cast<size_t>(MAX_CELL_OPEN)) return reject("too many cells turned");
  std::vector<int> turned;
  // The cells are in board order and the results in turning order, so both sides are sorted and
  // compared as sets with repeats. With results 5, 6, 5 turned at cells 8, 0 and 4, the cells read
  // 6, 5, 5, and both sort to 5, 5, 6.
  for (size_t k = 0; k < shown.size(); ++k) turned.push_back(*results[k]);
  std::sort(shown.begin(), shown.end());
  std::sort(turned.begin(), turned.end());
  if (shown != turned) return reject("cells that do not match the results");

  g_LetterReward = g_MapRewards.at(prize[0]);
  g_ItemResults.clear();
  for (const auto& id : results) g_ItemResults.push_back(Letter(*id));
  for (int i = 0; i < NUMBER_CELL; ++i) g_OpenedLetterId[static_cast<size_t>(i)] = *cells[i];
  // The count is also the index of the next result, so the game goes on without the turning order
  // being stored.
  g_NumberCellOpen = static_cast<int>(shown.size());
  g_GameState = g_NumberCellOpen >= MAX_CELL_OPEN ? GAME_STATE_FINISH_MATCH : GAME_STATE_PLAY;
  // Hands out the letters in case the previous run ended between the save and FinishMatch.
  if (g_GameState == GAME_STATE_FINISH_MATCH) FinishMatch();
}

// ------------------------------------------------------------------ the collection

bool C::HasCollected(int letterId) const {
  return std::find(g_CollectionLetterIds.begin(), g_CollectionLetterIds.end(), letterId) !=
         g_CollectionLetterIds.end();
}

// A letter that a phrase uses twice has to be collected only once, as the collection holds no
// duplicates. A phrase without letters is not complete, so nothing can be claimed before
// LoadCollection has filled the lists.
bool C::IsPhraseComplete(int phraseId) const {
  if (phraseId < 0 || phraseId >= NUMBER_PHRASE) return false;
  const auto& letters = g_PhraseLetterIds[static_cast<size_t>(phraseId)];
  return !letters.empty() && std::all_of(letters.begin(), letters.end(),
                                         [this](uint8_t id) { return HasCollected(id); });
}

void C::AddCollectionLetterId(uint8_t letterId) {
  if (HasCollected(letterId)) return;
  g_CollectionLetterIds.push_back(letterId);
  // Only the letters are stored here. A phrase that becomes claimable below needs no save, since
  // LoadCollection derives that status again from the letters.
  SaveCollectionLetterId();
  for (int p = 0; p < NUMBER_PHRASE; ++p) {
    if (g_PhraseStatus[p] == STATUS_NOT_COMPLETE && IsPhraseComplete(p)) {
      g_PhraseStatus[p] = STATUS_CLAIM_REWARD;
    }
  }
  OnNotifyChangeCollectionUI.Invoke();
}

void C::SaveCollectionLetterId() {
  platform::Prefs::SetString(KEY_LETTER_COLLECTION, Join(g_CollectionLetterIds, '#'));
}

void C::ClaimPhraseReward(int phraseId) {
  if (phraseId < 0 || phraseId >= NUMBER_PHRASE) return;
  if (g_PhraseStatus[phraseId] != STATUS_CLAIM_REWARD) return;
  // The status changes before the gold is paid, so a second call, even one made from a listener
  // during the payment, stops at the check above.
  g_PhraseStatus[phraseId] = STATUS_DONE;
  const int64_t gold = g_PhraseGoldRewards[phraseId];
  Singleton<PlayerRole>::Instance().UpdateGold(gold, true);
  if (EffectClaimRewardUI::instance) {
    EffectClaimRewardUI::instance->ShowEffect(EItemType::IT_Gold, static_cast<double>(gold));
  }
  SavePhraseStatus();
  OnNotifyChangeCollectionUI.Invoke();
}

void C::SavePhraseStatus() {
  platform::Prefs::SetString(KEY_PHRASE_STATUS, Join(g_PhraseStatus, '#'));
}

void C::LoadCollection() {
  g_CollectionLetterIds.clear();
  const std::string stored = platform::Prefs::GetString(KEY_LETTER_COLLECTION, "");
  if (!stored.empty()) {
    for (int id : SplitInts(stored, '#', KEY_LETTER_COLLECTION)) {
      // This also proves that the id lies in the table, so the cast to uint8_t below loses
      // nothing.
      if (LetterWeight(id) == 0) {
        logger::Warn("Letter event: skipped letter id " + std::to_string(id) + " in " +
                     KEY_LETTER_COLLECTION);
      } else if (!HasCollected(id)) {
        g_CollectionLetterIds.push_back(static_cast<uint8_t>(id));
      }
    }
  }
  g_PhraseLetterIds = kPhrases;
  g_PhraseGoldRewards = kPhraseGold;
  // STATUS_CLAIM_REWARD is 0, so an array left at its initial zeros would read as six claimable
  // phrases.
  g_PhraseStatus.fill(STATUS_NOT_COMPLETE);
  const bool hadKey = platform::Prefs::HasKey(KEY_PHRASE_STATUS);
  bool changed = false;
  if (hadKey) {
    const std::vector<std::optional<int>> statuses =
        SplitParts(platform::Prefs::GetString(KEY_PHRASE_STATUS, ""), '#', KEY_PHRASE_STATUS);
    if (statuses.size() > static_cast<size_t>(NUMBER_PHRASE)) {
      logger::Warn(std::string("Letter event: ignored the statuses beyond six in ") +
                   KEY_PHRASE_STATUS);
    }
    for (size_t p = 0; p < statuses.size() && p < static_cast<size_t>(NUMBER_PHRASE); ++p) {
      if (!statuses[p]) continue;  // left at 1
      const int s = *statuses[p];
      if (s == STATUS_CLAIM_REWARD || s == STATUS_NOT_COMPLETE || s == STATUS_DONE) {
        g_PhraseStatus[p] = s;
      } else {
        logger::Warn("Letter event: status " + std::to_string(s) + " of phrase " +
                     std::to_string(p) + " in " + KEY_PHRASE_STATUS + " read as 1");
        changed = true;
      }
    }
  }
  // Brings the statuses in line with the letters. A complete phrase still marked 1 becomes
  // claimable, and a claimable or claimed one whose letters are missing falls back to 1. A claimed
  // phrase with all its letters stays claimed, so it is not paid twice.
  for (int p = 0; p < NUMBER_PHRASE; ++p) {
    const bool complete = IsPhraseComplete(p);
    int& s = g_PhraseStatus[p];
    if (complete && s == STATUS_NOT_COMPLETE) {
      s = STATUS_CLAIM_REWARD;
      changed = true;
    } else if (!complete && (s == STATUS_CLAIM_REWARD || s == STATUS_DONE)) {
      s = STATUS_NOT_COMPLETE;
      changed = true;
    }
  }
  if (changed || !hadKey) SavePhraseStatus();
}

// ------------------------------------------------------------------ the clock

void C::LoadTimerEvent() {
  const DateTime now = TimeUtil::Now();
  fTimerWaittingEvent =
      (TimeUtil::ReadTimeStamp(KEY_TIMESTAMP_WAIT_EVENT_LC, TimeUtil::FirstTime()) - now)
          .TotalSeconds();
  fTimerRunningEvent =
      (TimeUtil::ReadTimeStamp(KEY_TIMESTAMP_EVENT_LC, TimeUtil::FirstTime()) - now).TotalSeconds();
  if (fTimerWaittingEvent >= 0) {
    eventState = EventLCState::Waitting;
  } else if (fTimerRunningEvent >= 0) {
    eventState = EventLCState::Running;
  } else {
    // Both times have passed, so the state follows the time of day. At 03:00 t is 10800 and
    // waiting has 10800 seconds left, until 06:00; at 10:00 t is 36000 and running has 50400 left,
    // until midnight.
    const double t = now.TimeOfDay().TotalSeconds();
    if (t < fTotalTimeWaittingEvent) {
      SetTimerWaittingEvent(fTotalTimeWaittingEvent - t);
    } else {
      SetTimerRunningEvent(kDaySeconds - t);
    }
  }
}

// Stores the end as a point in time, not a duration, so the clock goes on while the game is
// closed. The reset comes before the notice, so listeners see the cleared collection.
void C::SetTimerWaittingEvent(double fTimer) {
  eventState = EventLCState::Waitting;
  fTimerWaittingEvent = fTimer;
  TimeUtil::WriteTimeStamp(KEY_TIMESTAMP_WAIT_EVENT_LC, TimeUtil::Now().AddSeconds(fTimer));
  ResetEvent();
  OnNotifyChangeEventState.Invoke();
}

void C::SetTimerRunningEvent(double fTimer) {
  eventState = EventLCState::Running;
  fTimerRunningEvent = fTimer;
  TimeUtil::WriteTimeStamp(KEY_TIMESTAMP_EVENT_LC, TimeUtil::Now().AddSeconds(fTimer));
  ResetEvent();
  OnNotifyChangeEventState.Invoke();
}

// Runs on entry to either state. Unclaimed phrases are lost with their letters, while ticket
// points and a pick game in progress are kept.
void C::ResetEvent() {
  g_CollectionLetterIds.clear();
  SaveCollectionLetterId();
  g_PhraseStatus.fill(STATUS_NOT_COMPLETE);
  SavePhraseStatus();
}
