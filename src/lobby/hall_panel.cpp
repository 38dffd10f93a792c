#include "lobby/hall_panel.hpp"

#include <algorithm>
#include <vector>

bool PanelCloser::IsOpen() const {
  if (!node_ || node_->destroyed() || !node_->ActiveInHierarchy()) return false;
  return is_open ? is_open() : true;
}

namespace {

// Depth first in drawing order (children by `order`, stable), so the last open one found is
// the one drawn on top.
void Walk(engine::Node& n, PanelCloser*& top) {
  if (!n.active() || n.destroyed()) return;
  if (auto* closer = n.Get<PanelCloser>(); closer && closer->IsOpen()) top = closer;
  std::vector<engine::Node*> kids;
  for (const auto& c : n.children()) kids.push_back(c.get());
  std::stable_sort(kids.begin(), kids.end(), [](const engine::Node* a, const engine::Node* b) {
    return a->order < b->order;
  });
  for (engine::Node* c : kids) Walk(*c, top);
}

}  // namespace

PanelCloser* TopMostOpenPanel(engine::Node* root) {
  PanelCloser* top = nullptr;
  if (root) Walk(*root, top);
  return top;
}
