#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/multicast.hpp"

enum class EventLCState { Waitting = 0, Running = 1 };

// One letter of the event.
struct LetterItem {
  static constexpr uint8_t ID_D = 1;
  static constexpr uint8_t ID_V = 2;
  static constexpr uint8_t ID_OO = 3;
  static constexpr uint8_t ID_AA = 4;
  static constexpr uint8_t ID_C = 5;
  static constexpr uint8_t ID_H = 6;
  static constexpr uint8_t ID_U = 7;
  static constexpr uint8_t ID_B = 8;
  static constexpr uint8_t ID_A = 9;
  static constexpr uint8_t ID_N = 10;
  static constexpr uint8_t ID_G = 11;
  static constexpr uint8_t ID_I = 12;
  static constexpr uint8_t ID_T = 13;
  static constexpr uint8_t ID_R = 14;
  static constexpr uint8_t ID_S = 15;
  static constexpr uint8_t ID_M = 16;
  static constexpr uint8_t ID_L = 17;
  static constexpr uint8_t ID_E = 18;
  static constexpr uint8_t ID_O = 19;
  static constexpr uint8_t ID_K = 20;

  uint8_t ID = 0;
  std::string Name;
};

// What a pick game gives: one letter or a pair.
struct LetterReward {
  int prizeId = 0;
  std::vector<LetterItem> items;
};

// The daily letter event: its clock (6 hours waiting, 18 running), ticket points from won
// matches, the pick game paid with a ticket or a diamond, the letters collected and the six
// phrases that pay gold. Reached through Singleton.
class EventLetterCollectionController {
 public:
  static constexpr int NUMBER_PHRASE = 6;
  static constexpr int STATUS_NOT_COMPLETE = 1;
  static constexpr int STATUS_CLAIM_REWARD = 0;
  static constexpr int STATUS_DONE = 2;
  static constexpr int NUMBER_CELL = 9;
  static constexpr int MAX_CELL_OPEN = 5;
  static constexpr int MAX_TICKET_POINT = 12;
  static constexpr int GAME_STATE_BEGIN_MATCH = 1;
  static constexpr int GAME_STATE_PLAY = 2;
  static constexpr int GAME_STATE_FINISH_MATCH = 3;
  static constexpr double fTotalTimeWaittingEvent = 21600;
  static constexpr double kDaySeconds = 86400;

  static constexpr const char* KEY_LETTER_COLLECTION = "Letter_Collection";
  static constexpr const char* KEY_PHRASE_STATUS = "Phrase_Status";
  static constexpr const char* KEY_TICKET_POINT = "Ticket_Point";
  static constexpr const char* KEY_TIMESTAMP_WAIT_EVENT_LC = "ts_we_lc";
  static constexpr const char* KEY_TIMESTAMP_EVENT_LC = "ts_event_lc";
  // The running pick game, so that what was paid for survives closing the game:
  // "prizeId/r0,r1,…,r8/o0,o1,…,o8" (results, then each cell's letter or -1).
  static constexpr const char* KEY_PICK_GAME = "lc_pick_game";

  // The letter list in its order, with the weights of the reward table.
  struct LetterDef {
    uint8_t id;
    const char* name;
    int weight;
  };
  static const std::array<LetterDef, 20>& Letters();
  static const char* LetterName(int letterId);
  static int LetterWeight(int letterId);
  // How many times the pair reward of two letters' weights is in the reward table.
  static int PairWeight(int wi, int wj);

  EventLCState eventState = EventLCState::Waitting;
  double fTimerWaittingEvent = 0;
  double fTimerRunningEvent = 0;

  std::map<int, LetterItem> g_MapLetters;
  std::map<int, LetterReward> g_MapRewards;
  std::vector<int> m_LetterIds;
  std::vector<int> m_RewardProbabilities;

  std::array<std::vector<uint8_t>, NUMBER_PHRASE> g_PhraseLetterIds{};
  std::array<int64_t, NUMBER_PHRASE> g_PhraseGoldRewards{};
  std::array<int, NUMBER_PHRASE> g_PhraseStatus{};

  int g_GameState = GAME_STATE_BEGIN_MATCH;
  LetterReward g_LetterReward;
  std::vector<LetterItem> g_ItemResults;
  std::array<int, NUMBER_CELL> g_OpenedLetterId{};
  int g_NumberCellOpen = 0;

  std::vector<uint8_t> g_CollectionLetterIds;
  int g_TicketPoint = 0;

  static inline engine::Multicast<> OnNotifyChangeCollectionUI;
  static inline engine::Multicast<bool> OnNotifyChangeTicketPoint;
  static inline engine::Multicast<> OnNotifyChangeEventState;

  // Shows the event in headless dumps.
  EventLetterCollectionController();
  ~EventLetterCollectionController();
  EventLetterCollectionController(const EventLetterCollectionController&) = delete;
  EventLetterCollectionController& operator=(const EventLetterCollectionController&) = delete;

  // At start-up, after the trusted clock: tables, collection, ticket points, the clock, and a
  // pick game left running by the previous run. Listens to the modes' won matches.
  void Init();
  void Update(float delta);

  bool IsRunning() const { return eventState == EventLCState::Running; }
  // Seconds left in the current state.
  double TimeLeft() const { return IsRunning() ? fTimerRunningEvent : fTimerWaittingEvent; }

  void HandleAddTicketPoint(int gameId, int mode);
  void AddTicketPoint(int point);
  void SaveTicketPoint();

  void LoadRewards();
  // Pays nothing itself: the caller has taken the ticket or the diamond.
  void PlayMatch();
  // Turns cell `index`; false (nothing changes) outside a running game, off the board, on a
  // turned cell or after the fifth.
  bool OpenCell(int index);
  void BeginMatch();
  void ResetMatch();
  void GenerateResult();
  const LetterReward& GetReward() const;
  bool IsCellOpened(int index) const;

  void AddCollectionLetterId(uint8_t letterId);
  void SaveCollectionLetterId();
  bool HasCollected(int letterId) const;
  bool IsPhraseComplete(int phraseId) const;
  void ClaimPhraseReward(int phraseId);
  void SavePhraseStatus();
  void LoadCollection();

  void LoadTimerEvent();
  void SetTimerWaittingEvent(double fTimer);
  void SetTimerRunningEvent(double fTimer);
  void ResetEvent();

  void SavePickGame() const;
  // The pick game of "lc_pick_game", when it holds a sound one (else a log line and no game).
  void LoadPickGame();

 private:
  LetterItem Letter(int id) const;
  void FinishMatch();
  engine::Subscription m_Wins;
};
