// Placeholder until this module is written.
#include "search/think.h"

#include <cstring>

namespace quendle {

char BestMoveText[BestMoveTextSize];
const char* Think() {
  std::strcpy(BestMoveText, "0000");
  return BestMoveText;
}

}  // namespace quendle
