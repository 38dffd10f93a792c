/*
 * Turns raw input events into calls on the scene's widgets. A press remembers the hit target and
 * the nearest scroll view; moves go to the target until a long enough drag hands the gesture to
 * the scroll view, and the release ends whichever has it. Text and keys go to the focused input,
 * and keys reach on_key only without one. Widgets are kept as NodeRefs, so one deleted in
 * mid-gesture reads as null.
 */
#include "engine/input.hpp"

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace engine {

Input& Input::Get() {
  static Input input;
  return input;
}

void Input::Reset() {
  pressed_node_ = NodeRef();
  scroll_node_ = NodeRef();
  focus_node_ = NodeRef();
  scrolling_ = false;
  down_ = false;
  key_consumed_ = false;
}

PointerTarget* Input::Pressed() const {
  Node* n = pressed_node_.get();
  return n ? n->Get<PointerTarget>() : nullptr;
}

ScrollView* Input::Scroll() const {
  Node* n = scroll_node_.get();
  return n ? n->Get<ScrollView>() : nullptr;
}

TextInput* Input::focused_input() const {
  Node* n = focus_node_.get();
  return n && n->ActiveInHierarchy() ? n->Get<TextInput>() : nullptr;
}

void Input::SetFocus(TextInput* input) {
  TextInput* before = focused_input();
  focus_node_ = NodeRef(input ? input->node() : nullptr);
  // The new focus is stored before Blur runs, so anything Blur calls already sees it. Focusing the
  // same input again does not blur it.
  if (before && before != input) before->Blur();
}

void Input::Handle(const render::InputEvent& e) {
  using Kind = render::InputEvent::Kind;
  const Vec2 p{e.x, e.y};
  switch (e.kind) {
    case Kind::kPointerDown: {
      const Scene::Hit hit = Scene::Get().HitTest(p);
      if (TextInput* f = focused_input()) {
        if (!hit.target || hit.target != f) SetFocus(nullptr);
      }
      down_ = true;
      scrolling_ = false;
      press_pos_ = p;
      pressed_node_ = NodeRef();
      scroll_node_ = NodeRef();
      if (hit.target && hit.target->interactable) {
        pressed_node_ = NodeRef(hit.target->node());
        hit.target->pressed_ = true;
        hit.target->OnPointerDown(p);
      }
      // The nearest scroll view around the hit may take the gesture over.
      for (Node* n = hit.node; n; n = n->parent()) {
        if (ScrollView* s = n->Get<ScrollView>()) {
          // A scroll view that was itself hit gets its drags as the pressed target. The search
          // stops at the first one, so an outer scroll view never takes over from a nested one.
          if (s != hit.target) scroll_node_ = NodeRef(n);
          break;
        }
      }
      break;
    }
    case Kind::kPointerMove: {
      if (!down_) break;
      PointerTarget* t = Pressed();
      ScrollView* s = Scroll();
      if (!scrolling_ && s && (!t || t->YieldsDragToScroll()) &&
          (p - press_pos_).Length() > kDragThreshold) {
        // The target is cancelled, not released, so its OnPointerUp never runs for this gesture.
        if (t) {
          t->pressed_ = false;
          t->OnPointerCancel();
        }
        pressed_node_ = NodeRef();
        scrolling_ = true;
        // Starting from the original press position lets the drag below include the distance
        // covered before the threshold was passed.
        s->OnPointerDown(press_pos_);
      }
      if (scrolling_) {
        if (s) s->OnPointerDrag(p);
      } else if (t) {
        t->OnPointerDrag(p);
      }
      break;
    }
    case Kind::kPointerUp: {
      if (!down_) break;
      down_ = false;
      if (scrolling_) {
        if (ScrollView* s = Scroll()) s->OnPointerUp(p, true);
      } else if (PointerTarget* t = Pressed()) {
        t->pressed_ = false;
        bool inside = false;
        if (Node* n = t->node(); n && n->ActiveInHierarchy()) {
          // A fresh hit test decides: the release is inside only if the same target is found under
          // the pointer again.
          const Scene::Hit hit = Scene::Get().HitTest(p);
          inside = hit.target == t;
        }
        // A scroll view released without dragging is a tap on it; nothing to click.
        if (auto* sv = dynamic_cast<ScrollView*>(t)) {
          sv->OnPointerUp(p, inside);
        } else {
          t->OnPointerUp(p, inside);
        }
      }
      pressed_node_ = NodeRef();
      scroll_node_ = NodeRef();
      scrolling_ = false;
      break;
    }
    case Kind::kWheel: {
      const Scene::Hit hit = Scene::Get().HitTest(p);
      for (Node* n = hit.node; n; n = n->parent()) {
        if (ScrollView* s = n->Get<ScrollView>()) {
          // The event's key field carries the wheel amount here: 2 scrolls by -120.
          s->ScrollBy(-static_cast<float>(e.key) * 60.f);
          break;
        }
      }
      break;
    }
    case Kind::kText:
      if (TextInput* f = focused_input()) f->InsertText(e.text);
      break;
    case Kind::kKeyDown: {
      if (TextInput* f = focused_input()) {
        switch (e.key) {
          case render::InputEvent::kKeyBackspace:
            f->Backspace();
            return;
          case render::InputEvent::kKeyEnter:
            f->Submit();
            return;
          case render::InputEvent::kKeyEscape:
            SetFocus(nullptr);
            return;
          // Other keys stop here while an input has focus, so shortcuts on on_key do not fire
          // during typing.
          default:
            return;
        }
      }
      // Cleared for each key, or a ConsumeKey from the previous one would still count. Invoke does
      // not stop on it; handlers have to check KeyConsumed themselves.
      key_consumed_ = false;
      on_key.Invoke(e.key);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
