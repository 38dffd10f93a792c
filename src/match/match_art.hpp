#pragma once

#include <string>
#include <vector>

// The art of a table: `extra` (sprites the code sets itself), the sprites its templates name
// (each a folder or template path of the assets), then the seats' `avatars` ("avatar_id_1" on)
// and every card's picture, which the match picks as it goes.
std::vector<std::string> TableArt(const std::vector<std::string>& templates,
                                  const std::vector<std::string>& extra, int avatars);
