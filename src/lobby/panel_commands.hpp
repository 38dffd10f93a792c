#pragma once

#include <functional>
#include <string>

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

}  // namespace panel_commands
