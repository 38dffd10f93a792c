/*
 * Hangs profile panels under the host node that panel_commands supplies.
 */
#include "profile/profile_panels.hpp"

#include "services/panel_commands.hpp"

engine::Node* ProfilePanelParent() {
  return panel_commands::Host();
}
