// The "position" command.
#pragma once

#include "board/game.h"

namespace quendle {

// Set the game from the words after "position startpos" or "position fen"
// (cut up in place), replaying the moves after "moves"; a refused move ends
// the replay with the position reached before it.
void SetPositionStart(Game& game, char* rest);
void SetPositionFen(Game& game, char* rest);

// True when the token has the shape of a move: two squares (either case)
// and at most one more letter.
bool SpellsMove(const char* token);

// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* text);

}  // namespace quendle
