/*
 * Checks node placement, pointer input, scrolling, tweens, deferred destruction and text input on
 * small trees built from JSON prefab text. Most tests hang their tree under the scene's root, then
 * send input events or step time by hand. Scene, Input and Tweener are shared instances, so the
 * fixture resets them before each test. Tweens advance when Step is called, and destroyed nodes
 * are released by FlushDestroyed, so the order of those calls decides what a test sees.
 */
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/prefab.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

namespace {

using engine::Button;
using engine::Input;
using engine::Node;
using engine::Scene;
using engine::Tweener;
using engine::Vec2;
using render::InputEvent;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Get().Reset();
    Input::Get().Reset();
    Tweener::Get().Clear();
  }
  void TearDown() override {
    Tweener::Get().Clear();
    Scene::Get().Reset();
  }
  // The root takes ownership of the loaded tree; the returned pointer is good until the node is
  // flushed after Destroy or the scene is reset.
  Node* Load(const std::string& json) {
    std::string err;
    auto n = engine::Prefabs::FromJson(json, &err);
    EXPECT_TRUE(n) << err;
    return Scene::Get().root()->AddChild(std::move(n));
  }
  // One whole gesture: down at p, a move to release, then up there. Equal points make a click;
  // distant ones make a drag or a release off the button.
  static void Press(Vec2 p, Vec2 release) {
    InputEvent down(InputEvent::Kind::kPointerDown);
    down.x = p.x, down.y = p.y;
    Input::Get().Handle(down);
    InputEvent move(InputEvent::Kind::kPointerMove);
    move.x = release.x, move.y = release.y;
    Input::Get().Handle(move);
    InputEvent up(InputEvent::Kind::kPointerUp);
    up.x = release.x, up.y = release.y;
    Input::Get().Handle(up);
  }
};

TEST_F(SceneTest, PathsAnchorsAndWorldPlacement) {
  Node* panel = Load(R"({"name":"Panel","size":[400,200],"pos":[100,50],"scale":2,
      "children":[{"name":"Corner","anchor":[0.5,0.5],"pos":[-10,-10],"size":[20,20]},
                  {"name":"Sub","children":[{"name":"Leaf","pos":[5,0]}]}]})");
  EXPECT_EQ(panel->Find("Sub/Leaf")->Path(), "Panel/Sub/Leaf");
  EXPECT_EQ(panel->Find("Sub/Nope"), nullptr);
  // The corner sits 10 units inside the panel's top-right corner, doubled by the scale.
  const Vec2 corner = panel->Find("Corner")->WorldPosition();
  // Half the panel's width is 200, less 10 is 190, doubled is 380, plus the panel's own 100 is
  // 480; y comes to 230 the same way.
  EXPECT_FLOAT_EQ(corner.x, 100 + 2 * (200 - 10));
  EXPECT_FLOAT_EQ(corner.y, 50 + 2 * (100 - 10));
  Node* leaf = panel->Find("Sub/Leaf");
  // The panel above the leaf is shifted and scaled, so the world point has to be converted to a
  // local position, not stored as given.
  leaf->SetWorldPosition({0, 0});
  EXPECT_NEAR(leaf->WorldPosition().x, 0.f, 1e-4);
  EXPECT_NEAR(leaf->WorldPosition().y, 0.f, 1e-4);
}

TEST_F(SceneTest, TopMostActiveButtonTakesTheClickAndChildrenBubbleUp) {
  // Both buttons are centred on the same point and the later sibling lies on top. Front reaches 50
  // units to each side and Back 150, so x = 120 hits Back alone. The icon has no button, so its
  // press goes up to Front.
  Node* root = Load(R"({"name":"UI","size":[1280,720],"children":[
      {"name":"Back","size":[300,100],"button":true},
      {"name":"Front","size":[100,100],"button":true,
       "children":[{"name":"Icon","size":[40,40],"sprite":"item_gold"}]}]})");
  int back = 0, front = 0;
  root->Find("Back")->Get<Button>()->on_click = [&] { ++back; };
  root->Find("Front")->Get<Button>()->on_click = [&] { ++front; };
  Press({0, 0}, {0, 0});      // on the icon inside the front button
  Press({120, 0}, {120, 0});  // only the back button is there
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
  // An inactive node no longer catches the pointer, so the same press now reaches Back underneath.
  root->Find("Front")->SetActive(false);
  Press({0, 0}, {0, 0});
  EXPECT_EQ(back, 2);
  // Released elsewhere: no click.
  Press({120, 0}, {500, 300});
  EXPECT_EQ(back, 2);
  // Click called directly respects interactable too and reports the refusal by returning false.
  root->Find("Back")->Get<Button>()->interactable = false;
  EXPECT_FALSE(root->Find("Back")->Get<Button>()->Click());
}

TEST_F(SceneTest, ADragInsideAScrollViewScrollsInsteadOfClicking) {
  Node* root = Load(R"({"name":"List","size":[300,200],"scroll":{"direction":"vertical"},
      "children":[{"name":"Content","size":[300,100],"grid":{"cell":[300,100],"columns":1},
        "children":[{"name":"A","button":true,"size":[300,100]},
                    {"name":"B","button":true,"size":[300,100]},
                    {"name":"C","button":true,"size":[300,100]}]}]})");
  int clicks = 0;
  for (const char* n : {"Content/A", "Content/B", "Content/C"}) {
    root->Find(n)->Get<Button>()->on_click = [&] { ++clicks; };
  }
  Scene::Get().Update(0.f);
  Press({0, 50}, {0, 50});
  EXPECT_EQ(clicks, 1);
  // Starts where the click above did; the distance moved is what turns the press into a scroll, so
  // no button fires.
  Press({0, 50}, {0, 150});  // dragged up by 100
  EXPECT_EQ(clicks, 1);
  auto* sv = root->Get<engine::ScrollView>();
  EXPECT_FLOAT_EQ(sv->offset(), 100.f);  // the content is 300 tall in a 200 view: at most 100
  sv->ResetPosition();
  EXPECT_FLOAT_EQ(sv->offset(), 0.f);
}

TEST_F(SceneTest, TweensEaseDelayCompleteAndDieWithTheirNode) {
  Node* a = Load(R"({"name":"A"})");
  int done = 0;
  // The first 0.5 s is spent on the delay, the next 0.5 s is half the tween (x = 50), and the 0.6
  // s step runs past the end, where x stops at 100 and the completion runs once.
  Tweener::MoveTo(a, {100, 0}, 1.f, engine::Ease::kLinear).Delay(0.5f).OnComplete([&] { ++done; });
  Tweener::Get().Step(0.5f);
  EXPECT_FLOAT_EQ(a->position.x, 0.f);
  Tweener::Get().Step(0.5f);
  EXPECT_FLOAT_EQ(a->position.x, 50.f);
  Tweener::Get().Step(0.6f);
  EXPECT_FLOAT_EQ(a->position.x, 100.f);
  EXPECT_EQ(done, 1);
  // Overshoot and undershoot.
  EXPECT_GT(engine::Evaluate(engine::Ease::kOutBack, 0.7f), 1.f);
  EXPECT_LT(engine::Evaluate(engine::Ease::kInBack, 0.2f), 0.f);
  // Cubic ease-out is 1 - (1 - t)^3, so at 0.5 it gives 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::kOutCubic, 0.5f), 0.875f);

  // The node is flushed before this tween takes a step, so the tween is dropped without its
  // completion and done stays 1.
  Tweener::ScaleTo(a, 2.f, 1.f).OnComplete([&] { ++done; });
  a->Destroy();
  Scene::Get().FlushDestroyed();
  Tweener::Get().Step(2.f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweener::Get().Count(), 0u);
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Node* a = Load(R"({"name":"A","children":[{"name":"B"}]})");
  engine::NodeRef ref(a->Find("B"));
  a->Destroy();
  // B would go with its parent anyway; marking both must still release each just once at the
  // flush.
  a->Find("B")->Destroy();
  EXPECT_TRUE(ref);
  EXPECT_EQ(Scene::Get().root()->Find("A"), nullptr);  // gone from lookups at once
  Scene::Get().FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Scene::Get().root()->ChildCount(), 0u);
}

TEST_F(SceneTest, TextInputKeepsAtMostItsLengthAndNoControlCharacters) {
  Node* root = Load(R"({"name":"Field","size":[200,40],"input":{"max":5},
                       "children":[{"name":"Text","label":""}]})");
  auto* in = root->Get<engine::TextInput>();
  in->Focus();
  InputEvent t(InputEvent::Kind::kText);
  // The control character and the tab are dropped first, then the text is cut to 5 characters, not
  // bytes: the accented letters take several bytes in UTF-8. Backspace then removes the last
  // letter.
  t.text = "Hà\x01\tNội ơi";
  Input::Get().Handle(t);
  EXPECT_EQ(in->text(), "HàNội");
  InputEvent bs(InputEvent::Kind::kKeyDown);
  bs.key = InputEvent::kKeyBackspace;
  Input::Get().Handle(bs);
  EXPECT_EQ(in->text(), "HàNộ");
}

}  // namespace

namespace {

// The tree is never added to the scene or updated, so loading alone must have set which child
// shows.
TEST(Prefabs, ATogglesLookFollowsItsStateFromTheStart) {
  auto n = engine::Prefabs::FromJson(
      R"({"name":"T","toggle":{"on":true},"children":[{"name":"Checkmark"},{"name":"Off"}]})");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->Find("Checkmark")->active());
  EXPECT_FALSE(n->Find("Off")->active());
}

}  // namespace
