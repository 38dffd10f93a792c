#include "lobby/hall_controller.hpp"

#include "app/resource_manager.hpp"
#include "app/scene_object_manager.hpp"
#include "engine/singleton.hpp"

void HallController::Init() {
  Destroy();
  m_Root = Singleton<ResourceManager>::Instance().Instantiate(
      kPrefab, Singleton<SceneObjectManager>::Instance().UIPanelTransform());
}

void HallController::Destroy() {
  if (m_Root) m_Root->Destroy();
  m_Root = nullptr;
}
