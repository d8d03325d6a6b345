// Placeholder until this module is written.
#include "engine/position.h"

namespace quendle {

void SetPositionStart(const char*) {}
void SetPositionFen(const char*) {}
Board ParseFen(const char*) { return Board{}; }
void TrimBlanks(char*) {}

}  // namespace quendle
