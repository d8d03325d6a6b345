// The legal move generator.
#pragma once

#include "board/board.h"

namespace quendle {

// Appends the legal moves of the side to move, with their flag bits, in the
// engine's fixed order. The caller sets list->count to 0 first.
void GenerateMoves(const Board& board, MoveList* list);
// The same moves in a list of their own, for the commands and the root; the
// search's and perft's own loops fill a list they already hold.
MoveList LegalMoves(const Board& board);
// The captures (en passant included), or the moves that check without
// capturing, exactly as they stand in GenerateMoves' list and in its order;
// the quiescence search takes them one kind at a time.
void GenerateCaptures(const Board& board, MoveList* list);
void GenerateQuietChecks(const Board& board, MoveList* list);

// nullptr when the generator can handle the board; otherwise a short reason
// (no king, two kings, a pawn on a back rank, the side not to move in check,
// too many candidate moves) for the commands that refuse such boards.
const char* UnsupportedBoardReason(const Board& board);
// The same; when the board is supported, legalMoves holds its legal moves as
// GenerateMoves gives them, so that a caller needing both generates once.
const char* UnsupportedBoardReason(const Board& board, MoveList& legalMoves);

// The generated word (with its flag bits) of the legal move that is the same
// move as `move`, or 0 when no legal move of the board is.
Move FindLegalMove(const Board& board, Move move);
// The same among the moves of a list.
Move FindMoveInList(const MoveList& list, Move move);

}  // namespace quendle
