// Placeholder until this module is written.
#include "engine/diagnostics.h"

namespace quendle {

void ClearScreen() {}

}  // namespace quendle
