/*
 * Keeps the scene tree and runs the recursive walks over it. Walk and HitWalk derive each child's
 * world transform from its parent through ChildWorld and take siblings from Ordered; Walk draws a
 * node before its children, while HitWalk tries children first and backwards, so what is drawn
 * last is hit first. Nodes marked destroyed stay in the tree until FlushDestroyed deletes them.
 * The draw list points at strings inside the nodes, so it must be used before those nodes change
 * or die.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/widgets.hpp"

namespace engine {

namespace {

struct DrawState {
  WorldTransform world;
  render::ClipRect clip;
  float tint = 1.f;  // greys disabled buttons' subtrees
};

// Children in drawing order: by `order`, stable.
void Ordered(const Node& n, std::vector<const Node*>& out) {
  out.clear();
  bool any_order = false;
  for (const auto& c : n.children()) {
    out.push_back(c.get());
    any_order |= c->order != 0;
  }
  // Sorting is skipped when all orders are 0. Otherwise ties keep child order: orders 0, -1, 0
  // draw the second child, then the first, then the third.
  if (any_order) {
    std::stable_sort(out.begin(), out.end(),
                     [](const Node* a, const Node* b) { return a->order < b->order; });
  }
}

render::Rgba ToRgba(const Color& c, float alpha, float tint) {
  return {c.r * tint, c.g * tint, c.b * tint, c.a * alpha};
}

// The anchor is a fraction of the parent's box measured from its centre: {0.5, 0.5} in a 200 by
// 100 parent adds (100, 50) to the child's own position. press_scale affects only the scale, so a
// pressed button shrinks in place and its subtree with it.
WorldTransform ChildWorld(const Node& parent, const WorldTransform& pw, const Node& child,
                          float press_scale) {
  const Vec2 anchor_point = parent.BoxCentreOffset() + child.anchor.Mul(parent.BoxSize());
  WorldTransform t;
  t.position = pw.ToWorld(anchor_point + child.position);
  t.scale = pw.scale.Mul(child.scale) * press_scale;
  t.rotation = pw.rotation + child.rotation;
  t.alpha = pw.alpha * child.alpha;
  return t;
}

void Emit(const Node& n, const DrawState& st, render::DrawList& out) {
  const Vec2 centre = st.world.ToWorld(n.BoxCentreOffset());
  const float w = n.Width() * std::fabs(st.world.scale.x);
  const float h = n.Height() * std::fabs(st.world.scale.y);
  for (const auto& comp : n.components()) {
    if (const auto* s = dynamic_cast<const Sprite*>(comp.get())) {
      if (!s->visible || s->sprite_name.empty()) continue;
      render::DrawItem item;
      item.kind = render::DrawItem::Kind::kSprite;
      item.cx = centre.x, item.cy = centre.y, item.w = w, item.h = h;
      item.rotation = st.world.rotation;
      item.content_scale = std::fabs(st.world.scale.x);
      item.color = ToRgba(n.color, st.world.alpha, st.tint);
      item.sprite = &s->sprite_name;
      item.fill = s->fill;
      item.fill_amount = s->fill_amount;
      item.fill_reverse = s->fill_reverse;
      item.sliced = s->sliced;
      item.clip = st.clip;
      out.push_back(item);
    } else if (const auto* l = dynamic_cast<const Label*>(comp.get())) {
      if (!l->visible || l->text().empty()) continue;
      render::DrawItem item;
      item.kind = render::DrawItem::Kind::kText;
      item.cx = centre.x, item.cy = centre.y, item.w = w, item.h = h;
      item.rotation = st.world.rotation;
      item.content_scale = std::fabs(st.world.scale.x);
      item.color = ToRgba(n.color, st.world.alpha, st.tint);
      item.text = &l->text();
      item.style = l->style();
      item.clip = st.clip;
      out.push_back(item);
    } else if (dynamic_cast<const SolidRect*>(comp.get())) {
      render::DrawItem item;
      item.kind = render::DrawItem::Kind::kSolid;
      item.cx = centre.x, item.cy = centre.y, item.w = w, item.h = h;
      item.color = ToRgba(n.color, st.world.alpha, st.tint);
      item.clip = st.clip;
      out.push_back(item);
    }
  }
}

float PressScale(const Node& n) {
  if (const auto* b = n.Get<Button>()) {
    if (b->pressed() && b->interactable) return 0.94f;
  }
  return 1.f;
}

// Multiplies into the inherited tint, so two nested greyed buttons give 0.55 * 0.55 = 0.3025.
// ToRgba applies it to the colour channels and leaves alpha alone.
float Tint(const Node& n, float tint) {
  if (const auto* b = n.Get<Button>()) {
    if (!b->interactable && b->grey_when_disabled) return tint * 0.55f;
  }
  return tint;
}

void Walk(const Node& n, const DrawState& st, render::DrawList& out) {
  Emit(n, st, out);
  DrawState child_state = st;
  if (n.clip_children) {
    const Rect r = n.WorldRect();
    render::ClipRect c{true, r.left, r.bottom, r.right, r.top};
    // Nested clips intersect. Emit already ran with the inherited clip, so a node's own clip
    // limits only its descendants.
    if (st.clip.enabled) {
      c.left = std::max(c.left, st.clip.left), c.right = std::min(c.right, st.clip.right);
      c.bottom = std::max(c.bottom, st.clip.bottom), c.top = std::min(c.top, st.clip.top);
    }
    child_state.clip = c;
  }
  std::vector<const Node*> kids;
  Ordered(n, kids);
  for (const Node* c : kids) {
    if (!c->active() || c->destroyed()) continue;
    DrawState cs = child_state;
    cs.world = ChildWorld(n, st.world, *c, PressScale(*c));
    // Alpha multiplies down the tree, so the whole subtree can be skipped. The alpha in a node's
    // color is not part of this product.
    if (cs.world.alpha <= 0.f) continue;
    cs.tint = Tint(*c, child_state.tint);
    Walk(*c, cs, out);
  }
}

// Decides by component whether a node can receive the pointer; one with only a label cannot.
// Turning raycast off excludes this node alone, because HitWalk tries its children before asking.
bool Takes(const Node& n) {
  if (!n.raycast) return false;
  for (const auto& comp : n.components()) {
    if (const auto* s = dynamic_cast<const Sprite*>(comp.get())) {
      if (s->raycast_target && s->visible) return true;
    } else if (const auto* r = dynamic_cast<const SolidRect*>(comp.get())) {
      if (r->raycast_target) return true;
    } else if (dynamic_cast<const PointerTarget*>(comp.get())) {
      return true;
    }
  }
  return false;
}

// Depth-first in reverse drawing order: the last drawn node under the point wins.
const Node* HitWalk(const Node& n, const WorldTransform& wt, Vec2 p, const render::ClipRect& clip) {
  render::ClipRect child_clip = clip;
  if (n.clip_children) {
    const Rect r = n.WorldRect();
    child_clip = {true, r.left, r.bottom, r.right, r.top};
    if (clip.enabled) {
      child_clip.left = std::max(child_clip.left, clip.left);
      child_clip.right = std::min(child_clip.right, clip.right);
      child_clip.bottom = std::max(child_clip.bottom, clip.bottom);
      child_clip.top = std::min(child_clip.top, clip.top);
    }
  }
  std::vector<const Node*> kids;
  Ordered(n, kids);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const Node* c = *it;
    if (!c->active() || c->destroyed()) continue;
    // Passes 1 in place of the press scale, so the hit area holds still under a pressed button:
    // one 100 wide still takes hits 50 from its centre though it is drawn out to 47.
    const WorldTransform cw = ChildWorld(n, wt, *c, 1.f);
    if (cw.alpha <= 0.f) continue;
    if (const Node* hit = HitWalk(*c, cw, p, child_clip)) return hit;
  }
  if (!Takes(n)) return nullptr;
  // Tests the inherited clip, not the node's own. When nested clips do not overlap, left exceeds
  // right or bottom exceeds top, and no point passes.
  if (clip.enabled && (p.x < clip.left || p.x > clip.right || p.y < clip.bottom || p.y > clip.top))
    return nullptr;
  const Vec2 local = wt.ToLocal(p) - n.BoxCentreOffset();
  if (std::fabs(local.x) <= n.Width() / 2 && std::fabs(local.y) <= n.Height() / 2) return &n;
  return nullptr;
}

void UpdateWalk(Node& n, float dt) {
  n.UpdateComponents(dt);
  // Goes by index and asks for ChildCount() each turn, as an update that adds or removes children
  // would invalidate an iterator.
  for (size_t i = 0; i < n.ChildCount(); ++i) {
    Node* c = n.GetChild(i);
    if (c->active() && !c->destroyed()) UpdateWalk(*c, dt);
  }
}

// Counts inactive nodes and those awaiting deletion too; the root makes the total at least 1.
size_t CountWalk(const Node& n) {
  size_t k = 1;
  for (const auto& c : n.children()) k += CountWalk(*c);
  return k;
}

}  // namespace

Scene& Scene::Get() {
  static Scene scene;
  return scene;
}

Scene::Scene() {
  Reset();
}

// Deletes the old tree, so earlier node pointers dangle, and a size given to SetCanvasSize is
// lost.
void Scene::Reset() {
  pending_destroy_.clear();
  root_ = std::make_unique<Node>("Scene");
  pending_destroy_.clear();  // nodes of the old tree forgot themselves while dying
  root_->size = {1280, 720};
}

void Scene::SetCanvasSize(Vec2 size) {
  root_->size = size;
}

void Scene::Update(float dt) {
  UpdateWalk(*root_, dt);
}

void Scene::ScheduleDestroy(Node* node) {
  Get().pending_destroy_.push_back(node);
}

void Scene::Forget(Node* node) {
  auto& p = Get().pending_destroy_;
  p.erase(std::remove(p.begin(), p.end(), node), p.end());
}

// Collects the tops before deleting, because dying nodes take themselves off pending_destroy_
// through Forget. The loop depends on that to end, and repeats for nodes scheduled while others
// were dying.
void Scene::FlushDestroyed() {
  while (!pending_destroy_.empty()) {
    // Only the top-most destroyed nodes are deleted; their subtrees go with them.
    std::vector<Node*> tops;
    for (Node* n : pending_destroy_) {
      bool under_destroyed = false;
      for (Node* a = n->parent(); a; a = a->parent()) {
        if (a->destroyed()) {
          under_destroyed = true;
          break;
        }
      }
      if (!under_destroyed) tops.push_back(n);
    }
    for (Node* n : tops) {
      std::unique_ptr<Node> owned = n->Detach();
      // A detached root that nobody owns any more dies here; one still owned elsewhere is
      // simply forgotten when its owner lets go.
      if (!owned) Forget(n);
    }
  }
}

void Scene::BuildDrawList(render::DrawList& out) const {
  out.clear();
  // Only the root's position enters the starting transform, not its scale, rotation or alpha.
  // HitTest starts the same way, so drawing and hits agree.
  DrawState st;
  st.world.position = root_->position;
  Walk(*root_, st, out);
}

Scene::Hit Scene::HitTest(Vec2 p) const {
  WorldTransform wt;
  wt.position = root_->position;
  const Node* hit = HitWalk(*root_, wt, p, {});
  Hit result;
  result.node = const_cast<Node*>(hit);
  // Climbs to the nearest handler, so a hit on a plain sprite below one reports the sprite as node
  // and the handler as target. With no handler above, target stays null while node is set.
  for (Node* n = result.node; n; n = n->parent()) {
    for (const auto& comp : n->components()) {
      if (auto* t = dynamic_cast<PointerTarget*>(comp.get())) {
        result.target = t;
        return result;
      }
    }
  }
  return result;
}

size_t Scene::NodeCount() const {
  return CountWalk(*root_);
}

}  // namespace engine
