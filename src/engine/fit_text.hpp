#pragma once

#include <string>

#include "engine/widgets.hpp"

namespace engine {

// Shows `text` inside the label's box: as it is when it fits, scaled down (to `min_scale` at
// most) when that is enough, else `shorter` (scaled down to fit whatever it takes). Numbers pass
// their short form ("1.2B") as `shorter`; names pass nothing and only shrink.
void FitText(Label& label, const std::string& text, const std::string& shorter = {},
             float min_scale = 0.8f);

}  // namespace engine
