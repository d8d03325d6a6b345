// The "position" command.
#pragma once

#include <string_view>

#include "board/game.h"

namespace quendle {

// How castling rights are read and castling moves written: standard chess,
// or Chess960 (the UCI_Chess960 option), where each right is bound to its
// rook's file and a castling move is the king taking its own rook.
enum class CastlingRules { Standard, Chess960 };

// Set the game from the words after "position startpos" or "position fen"
// (read where they lie), replaying the moves after "moves"; a refused move
// ends the replay with the position reached before it. In Chess960 the
// rights of a castling field that name no rook are dropped, with a word.
void SetPositionStart(Game& game, std::string_view rest,
                      CastlingRules rules = CastlingRules::Standard);
void SetPositionFen(Game& game, std::string_view rest,
                    CastlingRules rules = CastlingRules::Standard);

// True when the token has the shape of a move: two squares (either case)
// and at most one more character.
bool SpellsMove(std::string_view token);

// Removes leading and trailing blanks and tabs in place.
void TrimBlanks(char* text);

}  // namespace quendle
