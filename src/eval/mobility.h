// What each rook, bishop, knight and queen sees from its square.
#pragma once

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/evaluate.h"

namespace quendle {

// Fills the mobility and attack counts and mobilityScore of one colour, and
// returns the union of all the line and jump sets it looked at: every square
// that colour's rooks, bishops, knights and queens attack.
Bitboard ScoreMobility(const Board& board, Colour colour, Bitboard enemySet, Bitboard occupancy,
                       EvalTerms* terms);

}  // namespace quendle
