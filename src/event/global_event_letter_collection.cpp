/*
 * Places the letter event's button, in-match ticket widget and panel in the cross-screen holder
 * and decides when each shows. A change of event state, or the end of start-up, leads to
 * UpdateStateEventLetterCollection, which records whether the event runs and hands the remembered
 * lobby and invisible flags to UpdateEventLetterCollection for the layout. A click on the button
 * and the "event" command share one route into the panel. A small component on the root node
 * passes frame time back here to animate the icon.
 */
#include "event/global_event_letter_collection.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/singleton.hpp"
#include "engine/widgets.hpp"
#include "event/event_letter_collection_controller.hpp"
#include "event/event_letter_collection_get_ticket_ui.hpp"
#include "event/event_letter_collection_panel_ui.hpp"
#include "services/effect_claim_reward_ui.hpp"
#include "services/global_controller.hpp"
#include "services/main.hpp"
#include "services/panel_commands.hpp"
#include "services/player_role.hpp"
#include "services/resource_manager.hpp"

namespace {

using C = EventLetterCollectionController;

// Lends this plain class a place in the node tree's update. The reference is not owned, so the
// part has to outlive the node that carries the ticker.
class Ticker final : public engine::Component {
 public:
  explicit Ticker(GlobalEventLetterCollection& part) : part_(part) { wants_update = true; }
  void Update(float dt) override { part_.Update(dt); }

 private:
  GlobalEventLetterCollection& part_;
};

}  // namespace

// If the prefab gives no root, the node, widget and panel pointers stay null while the callbacks
// below are still registered. That is why the callbacks and methods test these pointers before
// use.
GlobalEventLetterCollection::GlobalEventLetterCollection(GlobalController& holder) {
  instance = this;
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, holder.root());
  if (m_Root) {
    // Under the holder's own panels: the shop opened from the pick game shows over it.
    m_Root->SetSiblingIndex(0);
    m_Root->Add<Ticker>(*this);
    m_AnchorLobby = m_Root->Find("AnchorLobby");
    m_AnchorInGame = m_Root->Find("AnchorInGame");
    m_EventLetterCollectionBtn = m_Root->Find("BtnEvent");
    if (auto* b = m_EventLetterCollectionBtn ? m_EventLetterCollectionBtn->Get<engine::Button>()
                                             : nullptr) {
      b->click_sound.clear();  // the panel plays it
      b->on_click = [this] { ShowEventLetterCollectionPanel(); };
    }
    // Hidden until a state update finds the event running.
    if (m_EventLetterCollectionBtn) m_EventLetterCollectionBtn->SetActive(false);
    m_EventLetterCollectionGetTicketPanel = EventLetterCollectionGetTicketUI::Create(m_Root);
    m_EventLetterCollectionPanel = EventLetterCollectionPanelUI::Create(m_Root);
  }
  // Gives the holder a way to ask whether the panel is open and to close it, without knowing its
  // type.
  holder.AddHeldPanel([this] { return PanelShowing(); },
                      [this] {
                        if (m_EventLetterCollectionPanel) m_EventLetterCollectionPanel->Hide();
                      });
  // Goes through instance at call time instead of capturing this, so the answer is null once no
  // instance is left.
  EffectClaimRewardUI::ticket_destination = [] {
    return instance ? instance->GetEventLetterCollectionBtnTransf() : nullptr;
  };
  m_StateSub = engine::Subscription(C::OnNotifyChangeEventState, std::function<void()>([this] {
                                      UpdateStateEventLetterCollection();
                                      if (m_EventLetterCollectionPanel) {
                                        m_EventLetterCollectionPanel->UpdateEventState();
                                      }
                                    }));
  m_InitComplete = engine::Subscription(Main::OnNotifyInitComplete, std::function<void()>([this] {
                                          // Must come before the state update below, which passes
                                          // this flag on: while it is false, a running event puts
                                          // the button at its in-game anchor and shows the ticket
                                          // widget.
                                          m_bInLobby = true;
                                          if (m_EventLetterCollectionGetTicketPanel) {
                                            m_EventLetterCollectionGetTicketPanel->InitUI();
                                          }
                                          UpdateStateEventLetterCollection();
                                        }));
  // The command answers with an empty string on success and a reason otherwise. PanelShowing is
  // read after the call because Show can leave the panel closed.
  panel_commands::Register("event", []() -> std::string {
    if (!instance || !instance->m_EventLetterCollectionPanel) return "no event panel";
    if (!Singleton<C>::Instance().IsRunning()) return "the event is waiting";
    instance->ShowEventLetterCollectionPanel();
    return instance->PanelShowing() ? "" : "the event panel did not open (no network)";
  });
}

GlobalEventLetterCollection::~GlobalEventLetterCollection() {
  panel_commands::Unregister("event");
  EffectClaimRewardUI::ticket_destination = nullptr;
  // Cleared only if it still points here, so a newer instance keeps its registration.
  if (instance == this) instance = nullptr;
}

// Missing parts are reported as hidden, empty or 0 instead of failing. "page" comes from the
// panel's flag even while the panel is closed, so read it together with "panel"; with no panel it
// says "collection".
nlohmann::json GlobalEventLetterCollection::DumpUI() const {
  const auto* panel = m_EventLetterCollectionPanel;
  const auto* widget = m_EventLetterCollectionGetTicketPanel;
  const auto* sprite =
      m_EventLetterCollectionBtn ? m_EventLetterCollectionBtn->Get<engine::Sprite>() : nullptr;
  return nlohmann::json{{"button", ButtonShown()},
                        {"button_sprite", sprite ? sprite->sprite_name : ""},
                        {"in_lobby", m_bInLobby},
                        {"panel", PanelShowing()},
                        {"page", panel && panel->m_bShowGamePlay ? "game" : "collection"},
                        {"result_board", panel && panel->ResultShowing()},
                        {"widget", widget && widget->Shown()},
                        {"widget_text", widget ? widget->Text() : ""},
                        {"widget_fill", widget ? widget->Fill() : 0.f}};
}

bool GlobalEventLetterCollection::ButtonShown() const {
  return m_EventLetterCollectionBtn && m_EventLetterCollectionBtn->active();
}

bool GlobalEventLetterCollection::PanelShowing() const {
  return m_EventLetterCollectionPanel && m_EventLetterCollectionPanel->m_bShown;
}

// Call this when the event may have started or stopped. The running flag is set first because
// UpdateEventLetterCollection tests it. The stopped branch leaves the lobby and invisible flags
// alone, so a restarted event returns to the layout last asked for.
void GlobalEventLetterCollection::UpdateStateEventLetterCollection() {
  if (Singleton<C>::Instance().IsRunning()) {
    m_bEventLetterCollectionRunning = true;
    UpdateEventLetterCollection(m_bInLobby, m_bForceInvisible);
  } else {
    m_bEventLetterCollectionRunning = false;
    if (m_EventLetterCollectionBtn) m_EventLetterCollectionBtn->SetActive(false);
    if (m_EventLetterCollectionGetTicketPanel)
      m_EventLetterCollectionGetTicketPanel->SetShown(false);
  }
}

void GlobalEventLetterCollection::UpdateEventLetterCollection(bool bInLobby, bool bForceInvisible) {
  // Both flags are stored before any early return, so a request made while the event waits still
  // takes effect when it starts.
  m_bInLobby = bInLobby;
  m_bForceInvisible = bForceInvisible;
  engine::Node* btn = m_EventLetterCollectionBtn;
  auto* widget = m_EventLetterCollectionGetTicketPanel;
  if (!btn) return;
  // Hiding wins over the place: a stopped event or a forced hide also removes the ticket widget,
  // in the lobby or not.
  if (!m_bEventLetterCollectionRunning || bForceInvisible) {
    btn->SetActive(false);
    if (widget) widget->SetShown(false);
    return;
  }
  btn->SetActive(true);
  // The caption reads only in the lobby's open space; at the table it would cover a seat's gold.
  if (engine::Node* caption = btn->Find("Text")) caption->SetActive(bInLobby);
  if (bInLobby) {
    if (m_AnchorLobby) btn->position = m_AnchorLobby->position;
    btn->anchor = m_AnchorLobby ? m_AnchorLobby->anchor : btn->anchor;
    btn->SetScale(kLobbyScale);
    if (widget) widget->SetShown(false);
  } else {
    if (m_AnchorInGame) {
      btn->anchor = m_AnchorInGame->anchor;
      // The button sits kInGameDrop below its anchor node: an anchor at y 200 puts it at y 110.
      btn->position = m_AnchorInGame->position - engine::Vec2{0.f, kInGameDrop};
    }
    btn->SetScale(1.f);
    if (widget) widget->SetShown(true);
  }
}

// One ticket is enough for the game page. With 0 tickets the state decides: GAME_STATE_BEGIN_MATCH
// gives the collection page, and any other state gives the game page.
void GlobalEventLetterCollection::ShowEventLetterCollectionPanel() {
  if (!m_EventLetterCollectionPanel) return;
  const C& event = Singleton<C>::Instance();
  // A pick game under way is shown whatever the wallet holds.
  const bool game = Singleton<PlayerRole>::Instance().GetTicketLetterCollection() >= 1 ||
                    event.g_GameState != C::GAME_STATE_BEGIN_MATCH;
  m_EventLetterCollectionPanel->Show(game);
}

// Swaps the icon on the call after the timer has passed kIconTime. With steps of 0.25 s the timer
// goes 0, 0.25, 0.5, and the third call swaps and restarts from 0.
void GlobalEventLetterCollection::Update(float dt) {
  if (m_fTimeChangeEventLCSFI <= kIconTime) {
    m_fTimeChangeEventLCSFI += dt;
    return;
  }
  m_fTimeChangeEventLCSFI = 0.f;
  // The frame number alternates between 1 and 2 even while the button is hidden; just the sprite
  // change is skipped then.
  m_EventLCSFI = m_EventLCSFI == 1 ? 2 : 1;
  if (ButtonShown()) {
    if (auto* sprite = m_EventLetterCollectionBtn->Get<engine::Sprite>()) {
      sprite->SetSprite("icon_event_" + std::to_string(m_EventLCSFI));
    }
  }
}
