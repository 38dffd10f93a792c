#pragma once

#include <string>

#include "engine/node.hpp"
#include "engine/singleton.hpp"
#include "services/resource_manager.hpp"

// Where panels opened outside the lobby's own buttons hang: the lobby when it is shown, else
// the panel root.
engine::Node* ProfilePanelParent();

// The profile's panels are components of their template's root node. Builds one hidden under
// `parent` and makes it the panel's instance; null when the template is missing (logged).
template <class Panel>
Panel* CreateProfilePanel(engine::Node* parent) {
  engine::Node* root = Singleton<ResourceManager>::Instance().Instantiate(Panel::kPrefab, parent);
  if (!root) return nullptr;
  auto* ui = root->template Add<Panel>();
  Panel::instance = ui;
  ui->Bind();
  root->SetActive(false);
  return ui;
}

// Shows the panel, building it first when none exists; an error text, or empty.
template <class Panel>
std::string OpenProfilePanel() {
  if (!Panel::instance) Panel::Create(ProfilePanelParent());
  if (!Panel::instance) return std::string("the template ") + Panel::kPrefab + " is missing";
  Panel::instance->Show();
  return "";
}
