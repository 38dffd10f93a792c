#include "profile/profile_panels.hpp"

#include "app/scene_object_manager.hpp"
#include "lobby/hall_controller.hpp"

engine::Node* ProfilePanelParent() {
  if (engine::Node* hall = Singleton<HallController>::Instance().root()) {
    if (!hall->destroyed()) return hall;
  }
  return Singleton<SceneObjectManager>::Instance().UIPanelTransform();
}
