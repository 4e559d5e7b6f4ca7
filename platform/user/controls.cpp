#include "window.h"

namespace user {

// The built-in classes of dialogs and controls. Each control's procedure lives
// in a file of its own.
void RegisterControlClasses() {}

}  // namespace user
