/*
 * Keeps a tree of owned nodes and works out where each lies in the world. World placement is
 * computed on demand by recursing to the root and is not cached, so a change to a parent shows in
 * its subtree at the next query. Moving a node transfers its unique_ptr between child lists.
 * Destroy only marks the node and schedules it with the Scene; until then Find, FindDeep and
 * ActiveInHierarchy treat it as gone.
 */
#include "engine/node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

NodeRef::NodeRef(Node* node) : token_(node ? node->Token() : nullptr) {}

// Scales, then rotates, then translates. With scale 2, rotation 90 and position (10, 0), local (1,
// 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec2 WorldTransform::ToWorld(Vec2 local) const {
  const float r = rotation * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  const Vec2 v = local.Mul(scale);
  return {position.x + v.x * c - v.y * s, position.y + v.x * s + v.y * c};
}

// Undoes ToWorld in reverse order, and must stay its mirror. An axis with zero scale cannot be
// inverted and gives 0.
Vec2 WorldTransform::ToLocal(Vec2 world) const {
  const float r = -rotation * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  const Vec2 d = world - position;
  const Vec2 v{d.x * c - d.y * s, d.x * s + d.y * c};
  return {scale.x != 0 ? v.x / scale.x : 0.f, scale.y != 0 ? v.y / scale.y : 0.f};
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Every NodeRef shares this token, so clearing it first makes them all read null before the
  // children and components are torn down.
  if (token_) *token_ = nullptr;
  if (destroyed_) Scene::Forget(this);
  // Children first, so their components never see a half-destroyed parent.
  children_.clear();
  components_.clear();
}

std::shared_ptr<Node*> Node::Token() {
  // Made on first request, so nodes that are never referenced weakly need no allocation.
  if (!token_) token_ = std::make_shared<Node*>(this);
  return token_;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

// Hands ownership to the caller: dropping the result deletes the node and its subtree. A root
// gives null, as no child list owns it.
std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Node> self = std::move(*it);
      siblings.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void Node::SetParent(Node* parent) {
  if (parent == parent_ || !parent) return;
  std::unique_ptr<Node> self = Detach();
  // A root cannot be moved this way: Detach gives null and nothing changes.
  if (self) parent->AddChild(std::move(self));
}

size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].get() == this) return i;
  }
  return 0;
}

void Node::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  Node* parent = parent_;
  std::unique_ptr<Node> self = Detach();
  auto& s = parent->children_;
  // The index counts positions after this node was taken out: for A, B, C, moving A to 1 gives B,
  // A, C. The clamp also serves SetAsLastSibling, which passes the old count.
  index = std::min(index, s.size());
  self->parent_ = parent;
  s.insert(s.begin() + static_cast<long>(index), std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : cur->children_) {
      // The first live child with the name wins; there is no going back to a later namesake if the
      // rest of the path fails.
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // An empty path leaves cur at this node and is reported as not found.
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

Node* Node::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::Path() const {
  // The root contributes nothing, so the path suits a Find that starts at the root.
  if (!parent_) return "";
  const std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Scene::ScheduleDestroy(this);
}

void Node::DestroyChildren() {
  for (auto& c : children_) c->Destroy();
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_ || n->destroyed_) return false;
  }
  return true;
}

float Node::Width() const {
  // A stretched node 400 wide in its parent with size.x of -20 is 380 wide; the parent may itself
  // be stretched.
  return stretch && parent_ ? parent_->Width() + size.x : size.x;
}

float Node::Height() const {
  return stretch && parent_ ? parent_->Height() + size.y : size.y;
}

Vec2 Node::BoxCentreOffset() const {
  // With pivot.x 0 and width 100 the centre lies 50 to the right of the pivot.
  return {(0.5f - pivot.x) * Width(), (0.5f - pivot.y) * Height()};
}

WorldTransform Node::World() const {
  if (!parent_) {
    WorldTransform t;
    t.position = position;
    t.scale = scale;
    t.rotation = rotation;
    t.alpha = alpha;
    return t;
  }
  const WorldTransform p = parent_->World();
  // Measured from the parent's pivot, the origin of its local space. For a parent 200 wide with a
  // centred pivot, anchor.x -0.5 gives -100, its left edge.
  const Vec2 anchor_point = parent_->BoxCentreOffset() + anchor.Mul(parent_->BoxSize());
  WorldTransform t;
  t.position = p.ToWorld(anchor_point + position);
  t.scale = p.scale.Mul(scale);
  t.rotation = p.rotation + rotation;
  t.alpha = p.alpha * alpha;
  return t;
}

void Node::SetWorldPosition(Vec2 world) {
  if (!parent_) {
    position = world;
    return;
  }
  const WorldTransform p = parent_->World();
  const Vec2 anchor_point = parent_->BoxCentreOffset() + anchor.Mul(parent_->BoxSize());
  // Solves World's position formula for the local position, so both must use the same anchor
  // point.
  position = p.ToLocal(world) - anchor_point;
}

Rect Node::WorldRect() const {
  const WorldTransform t = World();
  const Vec2 c = BoxCentreOffset();
  const float hw = Width() / 2, hh = Height() / 2;
  // Starts inverted so that the first corner replaces every bound.
  Rect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) {
    const Vec2 w = t.ToWorld(c + corner);
    r.left = std::min(r.left, w.x), r.right = std::max(r.right, w.x);
    r.bottom = std::min(r.bottom, w.y), r.top = std::max(r.top, w.y);
  }
  return r;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
  c->node_ = this;
  components_.push_back(std::move(c));
  // Called last, so OnAttached can already use node() and find the component through Get.
  components_.back()->OnAttached();
}

void Node::UpdateComponents(float dt) {
  // Indexing stays valid if an Update adds a component and the vector reallocates; the new one is
  // reached in the same pass.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->wants_update) components_[i]->Update(dt);
  }
}

}  // namespace engine
