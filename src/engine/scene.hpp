#pragma once

#include <memory>
#include <vector>

#include "engine/node.hpp"
#include "render/draw_list.hpp"

namespace engine {

class PointerTarget;

// The scene tree of the running game: one root the size of the virtual canvas, the frame's
// component updates, deferred destruction, the draw list and hit tests.
class Scene {
 public:
  static Scene& Get();

  Node* root() { return root_.get(); }
  void SetCanvasSize(Vec2 size);
  Vec2 canvas_size() const { return root_->size; }

  // Per-frame updates of components that asked for one (layouts, scroll inertia, carets).
  void Update(float dt);
  // Deletes the nodes destroyed during the frame.
  void FlushDestroyed();
  void BuildDrawList(render::DrawList& out) const;

  struct Hit {
    Node* node = nullptr;             // the top-most node that takes the pointer
    PointerTarget* target = nullptr;  // its nearest handler (itself or an ancestor), if any
  };
  Hit HitTest(Vec2 canvas_point) const;

  // A new empty root (tests; a fresh application).
  void Reset();

  static void ScheduleDestroy(Node* node);
  static void Forget(Node* node);
  size_t NodeCount() const;

 private:
  Scene();
  // Declared before the root, so it outlives the tree: a node's destructor leaves this list.
  std::vector<Node*> pending_destroy_;
  std::unique_ptr<Node> root_;
};

}  // namespace engine
