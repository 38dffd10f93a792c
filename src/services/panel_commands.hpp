#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The headless "open" command: {"cmd":"open","panel":NAME} opens a panel the way its button in
// the game would. Each panel's owner registers how it opens; the opener returns an error text,
// or empty on success.
namespace panel_commands {

using Opener = std::function<std::string()>;
void Register(const std::string& panel, Opener open);
void Unregister(const std::string& panel);
// Opens a registered panel from the game itself (another screen's panel without including it);
// the opener's error text, or empty.
std::string OpenPanel(const std::string& panel);

// Where panels opened outside their screen's own buttons hang: the node the host gives (the
// lobby sets itself while it exists), else the panel root. A host that gives null or a node
// being destroyed counts as none.
void SetHost(std::function<engine::Node*()> host);
engine::Node* Host();

}  // namespace panel_commands
