#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/multicast.hpp"
#include "engine/node.hpp"

class EventLetterCollectionPanelUI;
class GlobalController;
class EventLetterCollectionGetTicketUI;

// The letter event's part of the cross-screen panel holder: the event button (in the lobby and
// in the classic table and the tower, hidden while the event waits and in the league), the event
// panel and the in-match ticket widget. Built by the application inside the holder's layer,
// before start-up.
class GlobalEventLetterCollection {
 public:
  static inline GlobalEventLetterCollection* instance = nullptr;
  static constexpr const char* kPrefab = "Game/Prefab/Event/EventLetterCollectionHolder";
  static constexpr float kIconTime = 0.4f;
  static constexpr float kInGameDrop = 90.f;
  static constexpr float kLobbyScale = 1.12f;

  EventLetterCollectionPanelUI* m_EventLetterCollectionPanel = nullptr;
  EventLetterCollectionGetTicketUI* m_EventLetterCollectionGetTicketPanel = nullptr;
  engine::Node* m_EventLetterCollectionBtn = nullptr;
  engine::Node* m_AnchorLobby = nullptr;
  engine::Node* m_AnchorInGame = nullptr;
  uint8_t m_EventLCSFI = 1;
  float m_fTimeChangeEventLCSFI = 0.f;
  bool m_bEventLetterCollectionRunning = false;
  bool m_bInLobby = false;
  bool m_bForceInvisible = false;

  explicit GlobalEventLetterCollection(GlobalController& holder);
  ~GlobalEventLetterCollection();
  GlobalEventLetterCollection(const GlobalEventLetterCollection&) = delete;
  GlobalEventLetterCollection& operator=(const GlobalEventLetterCollection&) = delete;

  void UpdateStateEventLetterCollection();
  void UpdateEventLetterCollection(bool bInLobby, bool bForceInvisible);
  // The button: the game page when a ticket is in the wallet, else the collection page.
  void ShowEventLetterCollectionPanel();
  engine::Node* GetEventLetterCollectionBtnTransf() const { return m_EventLetterCollectionBtn; }
  bool ButtonShown() const;
  bool PanelShowing() const;
  void Update(float dt);
  // The button, panel and widget as the dump shows them.
  nlohmann::json DumpUI() const;

 private:
  engine::Node* m_Root = nullptr;
  engine::Subscription m_StateSub;
  engine::Subscription m_InitComplete;
};
