// The "position" command and the FEN reader.
#pragma once

#include "board/board.h"

namespace quendle {

void SetPositionStart(const char* line);
void SetPositionFen(const char* line);
Board ParseFen(const char* text);
void TrimBlanks(char* text);

}  // namespace quendle
