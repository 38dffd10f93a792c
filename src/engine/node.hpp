#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.hpp"
#include "engine/geometry.hpp"

namespace engine {

class Node;

// A behaviour or widget attached to a node. The node owns it.
class Component {
 public:
  virtual ~Component() = default;
  Node* node() const { return node_; }
  // Called once a frame while the node is active in the hierarchy, for components that set
  // `wants_update`.
  virtual void Update(float /*dt*/) {}
  bool wants_update = false;

 protected:
  friend class Node;
  virtual void OnAttached() {}
  Node* node_ = nullptr;
};

// A non-owning reference to a node that reads null once the node is gone (tweens, input and
// delayed callbacks hold these, since their node may be destroyed before they run).
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(Node* node);
  Node* get() const { return token_ ? *token_ : nullptr; }
  Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const NodeRef& o) const { return get() == o.get(); }

 private:
  std::shared_ptr<Node*> token_;
};

// World placement of a node, for drawing and hit tests.
struct WorldTransform {
  Vec2 position;  // of the pivot
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
  float alpha = 1;
  Vec2 ToWorld(Vec2 local) const;
  Vec2 ToLocal(Vec2 world) const;
};

// A scene object: name, parent, ordered children, local placement (relative to the parent's
// anchor point), size, colour and alpha (alpha multiplies down the tree), active flag and a
// drawing order among its siblings. Nodes own their children.
class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  Node* parent() const { return parent_; }

  // --- hierarchy
  Node* AddChild(std::unique_ptr<Node> child);
  Node* CreateChild(std::string name);
  // Moves this node under another parent (keeping its local placement).
  void SetParent(Node* parent);
  std::unique_ptr<Node> Detach();
  size_t ChildCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Direct child by name, or a path of names separated by "/".
  Node* Find(std::string_view path) const;
  // First descendant (depth first) with this name.
  Node* FindDeep(std::string_view name) const;
  // Names from the root's child down to this node, joined by "/".
  std::string Path() const;
  Node* Root();

  // --- destruction: deferred to the end of the frame, like everything a callback may still be
  // using; the node stops drawing and taking input at once.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  void DestroyChildren();

  // --- state
  bool active() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  bool ActiveInHierarchy() const;

  Vec2 position;  // local, from the anchor point of the parent
  Vec2 scale{1, 1};
  float rotation = 0;      // degrees, counter-clockwise
  Vec2 size;               // width and height of the node's box
  Vec2 pivot{0.5f, 0.5f};  // point of the box at `position` (0..1 from bottom-left)
  Vec2 anchor;             // point of the parent's box the position is measured from (-0.5..0.5)
  bool stretch = false;    // the box follows the parent's size (plus `size` as a margin delta)
  Color color;             // tint of this node's own graphic
  float alpha = 1.f;       // multiplies down the tree
  int order = 0;           // drawing order among siblings (stable within equal values)
  bool clip_children = false;  // children are cut to this node's box (scroll views)
  bool raycast = true;         // takes part in hit tests when it has an input component

  void SetScale(float s) { scale = {s, s}; }
  float Width() const;
  float Height() const;
  Vec2 BoxSize() const { return {Width(), Height()}; }
  // Local centre of the box relative to `position` (depends on the pivot).
  Vec2 BoxCentreOffset() const;

  WorldTransform World() const;
  Vec2 WorldPosition() const { return World().position; }
  // Sets the local position so that the pivot lands at `world`.
  void SetWorldPosition(Vec2 world);
  // The box in world coordinates (axis-aligned bounds; exact when not rotated).
  Rect WorldRect() const;

  // --- components
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* Get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetOrAdd() {
    if (T* t = Get<T>()) return t;
    return Add<T>();
  }
  // The component of type T on the node at `path` below this one, or null.
  template <class T>
  T* FindComponent(std::string_view path) const {
    Node* n = Find(path);
    return n ? n->Get<T>() : nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A weak reference that turns null when the node is deleted.
  std::shared_ptr<Node*> Token();

  // Per-frame hook of components that want one (see Component::Update).
  void UpdateComponents(float dt);

 private:
  friend class Scene;
  void AttachComponent(std::unique_ptr<Component> c);

  std::string name_;
  std::shared_ptr<Node*> token_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
};

}  // namespace engine
