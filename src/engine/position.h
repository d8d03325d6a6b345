// The "position" command and the FEN reader.
#pragma once

#include "board/board.h"

namespace quendle {

// Both take the whole "position" line and set CurrentBoard, CurrentKey and
// the game history from it, replaying the moves after "moves".
void SetPositionStart(const char* line);
void SetPositionFen(const char* line);

// Lenient FEN reader: text of fewer than four fields gives the all-zero
// Board; a missing half-move counter reads as 0.
Board ParseFen(const char* text);
// False when the text has fewer than the four fields a position needs.
bool FenUnderstood(const char* text);

// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* text);

}  // namespace quendle
