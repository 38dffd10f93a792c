/*
 * Advances a simulated ad service and copies its state onto the overlay's nodes. Create builds the
 * prefab and Bind caches its nodes and wires its buttons; from then on each Update moves the
 * service's clock and Refresh redraws from what it presents. The buttons only send an answer to
 * the service, so the picture changes at the next Refresh and not in the click itself.
 */
#include "services/ads_overlay_ui.hpp"

#include <cmath>
#include <string>

#include "engine/singleton.hpp"
#include "platform/ad_service.hpp"
#include "services/ads_controller.hpp"
#include "services/resource_manager.hpp"

AdsOverlayUI* AdsOverlayUI::Create(engine::Node* parent) {
  engine::Node* root = Singleton<ResourceManager>::Instance().Instantiate(kPrefab, parent);
  if (!root) return nullptr;
  auto* ui = root->Add<AdsOverlayUI>();
  ui->Bind();
  return ui;
}

bool AdsOverlayUI::Covering() {
  // Asks for existence first, so a query outside the controller's lifetime answers false without
  // reaching for an instance.
  if (!Singleton<AdsController>::Exists()) return false;
  const AdsOverlayUI* ui = Singleton<AdsController>::Instance().overlay();
  return ui && (ui->VideoShown() || ui->ConsentShown());
}

void AdsOverlayUI::Bind() {
  engine::Node* root = node();
  m_Video = root->Find("Video");
  m_Consent = root->Find("Consent");
  m_CountdownLB = root->FindComponent<engine::Label>("Video/Countdown/Text");
  m_ProgressFill = engine::FindBarFill(root, "Video/Progress/Fill");
  m_Screen = root->Find("Video/Screen");
  if (auto* close = root->FindComponent<engine::Button>("Video/BtnClose")) {
    close->on_click = [] {
      // The service is looked up at each click instead of being captured, so the handler holds no
      // pointer that could go stale.
      if (auto* s = platform::Ads::Simulated()) s->ClosePresented();
    };
  }
  if (auto* agree = root->FindComponent<engine::Button>("Consent/Panel/BtnAgree")) {
    agree->on_click = [] {
      if (auto* s = platform::Ads::Simulated()) s->AnswerConsentForm(true);
    };
  }
  if (auto* decline = root->FindComponent<engine::Button>("Consent/Panel/BtnDecline")) {
    decline->on_click = [] {
      if (auto* s = platform::Ads::Simulated()) s->AnswerConsentForm(false);
    };
  }
}

void AdsOverlayUI::Update(float dt) {
  platform::SimulatedAdService* service = platform::Ads::Simulated();
  if (!service) return;
  service->Advance(dt);
  // VideoShown still reflects the previous Refresh here, so the pulse starts one frame after the
  // video appears and returns to 0 while it is hidden.
  pulse_ = VideoShown() ? pulse_ + dt : 0.f;
  Refresh();
}

void AdsOverlayUI::Refresh() {
  platform::SimulatedAdService* service = platform::Ads::Simulated();
  const auto* p = service ? service->presenting() : nullptr;
  if (m_Video) m_Video->SetActive(p != nullptr);
  if (m_Consent) m_Consent->SetActive(service && service->ConsentFormShown());
  if (!p) return;
  // Rounds up, so 4.2 seconds reads as 5. The small offset absorbs float error: 3.00005 shows 3,
  // not 4.
  const int left = static_cast<int>(std::ceil(p->seconds_left - 1e-4f));
  std::string text;
  if (p->format == platform::AdFormat::kRewarded) {
    text = p->reward_earned ? "Đã nhận thưởng! Bạn có thể đóng video"
                            : "Nhận thưởng sau " + std::to_string(left) + " giây";
  } else {
    text = left > 0 ? "Quảng cáo kết thúc sau " + std::to_string(left) + " giây"
                    : "Bạn có thể đóng quảng cáo";
  }
  if (m_CountdownLB && m_CountdownLB->text() != text) {
    m_CountdownLB->SetText(text);
    // The frame hugs the text and keeps its right edge beside the close button.
    engine::Node* label = m_CountdownLB->node();
    engine::Node* frame = label->parent();
    const float w = m_CountdownLB->TextWidth();
    label->size.x = w;
    frame->size.x = w + 48.f;
    // A text 200 wide gives a frame of 248 centred at -216, so its right edge stays at -92 for
    // every width.
    frame->position.x = -(92.f + frame->size.x * 0.5f);
  }
  if (m_ProgressFill) {
    // With 7.5 of 30 seconds left the bar is at 0.75. A total of zero shows a full bar and avoids
    // the division.
    m_ProgressFill->Set(p->seconds_total > 0.f ? 1.f - p->seconds_left / p->seconds_total : 1.f);
  }
  // The picture breathes a little, as a video would move.
  if (m_Screen) m_Screen->SetScale(1.f + 0.012f * std::sin(pulse_ * 2.4f));
}
