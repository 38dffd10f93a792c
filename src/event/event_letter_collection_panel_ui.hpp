#pragma once

#include <array>

#include "engine/multicast.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/widgets.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "services/reward_panel.hpp"

// The letter event's panel: the pick game page (the 3 × 3 board, its start control and result
// board) and the collection page (the six phrases with their letters and rewards).
class EventLetterCollectionPanelUI final : public RewardPanel {
 public:
  static inline EventLetterCollectionPanelUI* instance = nullptr;
  static constexpr const char* kPrefab = "Game/Prefab/Event/EventLetterCollectionPanel";
  static constexpr float kCellStep = 155.f;
  static constexpr const char* kNoNetwork = "Vui lòng kiểm tra lại kết nối mạng của bạn!";
  static constexpr const char* kPressStart = "Nhấn [b]BẮT ĐẦU[/b] để chơi!";
  static constexpr const char* kTimerPrefix = "Event kết thúc sau : ";

  static EventLetterCollectionPanelUI* Create(engine::Node* parent) {
    return RewardPanel::Create<EventLetterCollectionPanelUI>(kPrefab, parent);
  }
  EventLetterCollectionPanelUI();
  ~EventLetterCollectionPanelUI() override;

  void Show(bool showGamePlay);
  void Hide();
  void OnStart();
  void OnCellClick(int index);
  void ClaimPhraseReward(int phraseIndex);
  // Selects the game page (the collection page's play buttons).
  void Play();
  void UpdateCollectionUI();
  void UpdateEventState();
  void Update(float dt) override;

  bool m_bShown = false;
  bool m_bShowGamePlay = true;
  bool ResultShowing() const;

  // Where cell i sits on the board.
  static engine::Vec2 CellPlace(int i);

 protected:
  void OnAttached() override;

 private:
  void SelectPage(bool game);
  void BuildGamePage();
  void BuildCollectionPage();
  void ResetBoard();
  // The board as the controller holds it (a pick game resumed, or one in play).
  void ShowBoardState();
  void ChooseStartFace();
  void UpdateCounter();
  void UpdateWallet();
  void SetCellFace(int i, const char* face, const std::string& letter);
  void MarkMatches();
  void RevealRest();
  void ShowResultBoard();
  void OnResultOK();

  std::array<engine::Node*, EventLetterCollectionController::NUMBER_CELL> m_Cells{};
  std::array<engine::Node*, EventLetterCollectionController::NUMBER_PHRASE> m_Phrases{};
  engine::Node* m_GamePage = nullptr;
  engine::Node* m_CollectionPage = nullptr;
  engine::Node* m_BtnStart = nullptr;
  engine::Node* m_Counter = nullptr;
  engine::Node* m_ResultBoard = nullptr;
  engine::Label* m_TimerLB = nullptr;
  bool m_bGameBuilt = false;
  bool m_bCollectionBuilt = false;
  WholeSeconds m_Seconds;
  engine::Subscription m_CollectionSub;
  engine::Subscription m_DiamondSub;
  engine::Subscription m_TicketSub;
  engine::Subscription m_PointSub;
  engine::ActionGroup m_Actions;
};
