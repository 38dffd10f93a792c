/*
 * Turns a claimed amount into a number of icons and moves each of them in two legs. ShowEffect
 * settles the destination as a world point; Play creates the icons under the prefab's Icons node,
 * spreads them around the source and, after a short random wait, sends each to the destination,
 * where it is destroyed. The callbacks hold an icon through NodeRef, because the node can be gone
 * by the time a leg or a wait ends. Without the Icons and Source nodes Play does nothing.
 */
#include "services/effect_claim_reward_ui.hpp"

#include "engine/random.hpp"
#include "engine/singleton.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "services/audio_manager.hpp"
#include "services/resource_manager.hpp"
#include "services/scene_object_manager.hpp"

EffectClaimRewardUI* EffectClaimRewardUI::instance = nullptr;

EffectClaimRewardUI::EffectClaimRewardUI(engine::Node* parent) {
  instance = this;
  root_ = Singleton<ResourceManager>::Instance().Instantiate(
      "Game/Prefab/Common/EffectClaimRewardUI", parent);
  if (!root_) return;
  m_TransfSource = root_->Find("Source");
  m_DesGold = root_->Find("DesGold");
  m_DesDiamond = root_->Find("DesDiamond");
  layer_ = root_->Find("Icons");
  if (m_TransfSource) {
    m_TransfSource->position = {
        0.f, -0.25f * Singleton<SceneObjectManager>::Instance().GetPanelHeight()};
  }
}

EffectClaimRewardUI::~EffectClaimRewardUI() {
  // Cancels the waits still pending, both those before the second leg and the one before the
  // closing sound.
  actions_.StopAll();
  if (instance == this) instance = nullptr;
}

int EffectClaimRewardUI::IconCount(double amount, int draw) {
  // The cast drops a fraction: with a draw of 20, an amount of 3 gives 3 icons, 10000 gives 20 and
  // 0.5 gives none.
  return amount < draw ? static_cast<int>(amount) : draw;
}

size_t EffectClaimRewardUI::FlyingCount() const {
  size_t n = 0;
  if (layer_) {
    for (const auto& c : layer_->children()) n += c->destroyed() ? 0 : 1;
  }
  return n;
}

void EffectClaimRewardUI::ShowEffect(EItemType itemType, double ItemNum) {
  engine::Node* des = nullptr;
  switch (itemType) {
    case EItemType::IT_Gold:
      des = m_DesGold;
      break;
    case EItemType::IT_Diamond:
      des = m_DesDiamond;
      break;
    case EItemType::IT_TicketLetterCollection:
      des = ticket_destination ? ticket_destination() : nullptr;
      break;
    case EItemType::IT_None:
      break;
  }
  // A missing node or an unset ticket_destination falls back to a fixed point, so the icons still
  // have somewhere to fly.
  Play(itemType, ItemNum, des ? des->WorldPosition() : engine::Vec2{0.f, 300.f});
}

void EffectClaimRewardUI::ShowEffect(EItemType itemType, double ItemNum, engine::Vec2 des) {
  Play(itemType, ItemNum, des);
}

void EffectClaimRewardUI::Play(EItemType itemType, double ItemNum, engine::Vec2 des) {
  if (!layer_ || !m_TransfSource) return;
  AudioManager& audio = Singleton<AudioManager>::Instance();
  audio.PlaySound("gifteffect");
  const int n = IconCount(ItemNum, engine::Random::Int(16, 25));
  const engine::Vec2 source = m_TransfSource->position;
  auto& resources = Singleton<ResourceManager>::Instance();
  for (int i = 0; i < n; ++i) {
    engine::Node* icon = resources.Instantiate("Game/Prefab/Hall/EffectItemReward", layer_);
    if (!icon) break;
    if (auto* sprite = icon->Get<engine::Sprite>()) {
      sprite->SetSprite(ItemSprite(itemType));
      sprite->SetNativeSize();
    }
    engine::Vec2 offset;
    if (n != 1) offset = {engine::Random::Real(-120.f, 120.f), engine::Random::Real(-60.f, 60.f)};
    icon->position = source + offset;
    icon->SetScale(kInitScale);
    const int k = engine::Random::Int(0, 20);
    engine::NodeRef ref(icon);
    engine::Tweener::ScaleTo(icon, 1.8f, 0.6f);
    // The first leg carries on outwards to one and a half times the offset: an icon placed {80,
    // 40} from the source ends {120, 60} from it.
    engine::Tweener::MoveTo(icon, icon->position + offset / 2.f, 0.6f)
        .OnComplete([this, ref, k, des] {
          // The random wait, at most about 0.2 s, makes the icons leave in a stream instead of as
          // one block.
          actions_.Add(engine::DelayAction(k * 0.01f, [ref, des] {
            engine::Node* node = ref.get();
            if (!node || !node->parent()) return;
            // The destination is a world point; the icon moves in its layer's space.
            const engine::Vec2 target =
                node->parent()->World().ToLocal(des) - node->parent()->BoxCentreOffset();
            engine::Tweener::ScaleTo(node, 1.f, 0.8f);
            engine::Tweener::MoveTo(node, target, 0.8f).OnComplete([ref] {
              if (ref) ref->Destroy();
            });
          }));
        });
  }
  // Timed from the start of the burst, so it sounds during the second leg, which begins 0.6 s in
  // at the earliest and lasts 0.8 s.
  actions_.Add(engine::DelayAction(
      1.08f, [] { Singleton<AudioManager>::Instance().PlaySound("claim_reward_end"); }));
}
