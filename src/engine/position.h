// The "position" command.
#pragma once

#include <string_view>

#include "board/game.h"

namespace quendle {

// Set the game from the words after "position startpos" or "position fen"
// (read where they lie), replaying the moves after "moves"; a refused move
// ends the replay with the position reached before it.
void SetPositionStart(Game& game, std::string_view rest);
void SetPositionFen(Game& game, std::string_view rest);

// True when the token has the shape of a move: two squares (either case)
// and at most one more character.
bool SpellsMove(std::string_view token);

// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* text);

}  // namespace quendle
