// A scripted click on a control of the active dialog ("item ID [PART]"),
// turned into the pointer events a person's hand would make.
#pragma once

#include "../display/backend.h"

#include <vector>

namespace user {

std::vector<display::InputEvent> ResolveItemClick(const display::InputEvent& event);

}  // namespace user
