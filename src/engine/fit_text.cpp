/*
 * Sets a label's text, measures it and scales the node down to its box.
 */
#include "engine/fit_text.hpp"

#include <algorithm>

namespace engine {

void FitText(Label& label, const std::string& text, const std::string& shorter, float min_scale) {
  Node* node = label.node();
  const float box = node ? node->Width() : 0.f;
  label.SetText(text);
  if (!node || box <= 0.f) return;
  float width = label.TextWidth();
  // With a box of 200 and min_scale 0.8, text wider than 250 switches.
  if (width > box / min_scale && !shorter.empty()) {
    label.SetText(shorter);
    width = label.TextWidth();
  }
  node->SetScale(width > box ? box / width : 1.f);
}

}  // namespace engine
