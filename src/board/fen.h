// The FEN reader and writer.
#pragma once

#include <string_view>

#include "board/board.h"

namespace quendle {

// Sets the board from the text; false, with the all-zero Board, when the
// text has fewer than the four fields a position needs. Lenient otherwise: a
// missing half-move counter reads as 0.
bool ReadFen(std::string_view text, Board& board);

// The FEN reader of Chess960: the castling field in Shredder-FEN ("HAha",
// the rooks' files) or X-FEN ("KQkq" for the outermost rook of a wing, a
// file letter for another), each right bound to its rook's file; the king
// may stand anywhere on its first rank. A letter that names no rook of its
// colour on its first rank, or a right of a colour whose king is not there
// alone, gives no right: the board is read without it, as RightsDropped.
enum class FenStatus { Read, TooFewFields, RightsDropped };
FenStatus ReadChess960Fen(std::string_view text, Board& board);

// The board as a FEN, at the given move number: standard rights as KQkq,
// Chess960 rights as the files of their rooks (Shredder-FEN, "HAha"), which
// both readers take back.
struct FenText {
  char text[96];
};
FenText WriteFen(const Board& board, int moveNumber);
// The letter of the piece on a square as FEN writes it (white upper case),
// 0 for an empty square; where a hand-made board puts pieces of both
// colours on one square, White's.
char PieceLetterAt(const Board& board, int square);

// The same for callers that want only the board, or only the answer.
// Lenient: text of fewer than four fields gives the all-zero Board; a
// missing half-move counter reads as 0.
Board ParseFen(std::string_view text);
// False when the text has fewer than the four fields a position needs.
bool FenUnderstood(std::string_view text);

}  // namespace quendle
