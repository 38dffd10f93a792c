#pragma once

#include "engine/node.hpp"

// The plain base record of every card view and seat view: the view's scene object. The view owns
// that object and destroys it in its own Destroy; the node itself lives in the scene tree.
class BaseObject {
 public:
  BaseObject() = default;
  explicit BaseObject(engine::Node* node) : m_Transform(node) {}
  virtual ~BaseObject() = default;
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;

  engine::Node* gameObject() const { return m_Transform; }

  // Destroys the scene object (deferred to the end of the frame) and forgets it.
  virtual void Destroy() {
    if (m_Transform) m_Transform->Destroy();
    m_Transform = nullptr;
  }

  engine::Node* m_Transform = nullptr;
};
