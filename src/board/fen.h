// The FEN reader.
#pragma once

#include <string_view>

#include "board/board.h"

namespace quendle {

// Sets the board from the text; false, with the all-zero Board, when the
// text has fewer than the four fields a position needs. Lenient otherwise: a
// missing half-move counter reads as 0.
bool ReadFen(std::string_view text, Board& board);

// The same for callers that want only the board, or only the answer.
// Lenient: text of fewer than four fields gives the all-zero Board; a
// missing half-move counter reads as 0.
Board ParseFen(std::string_view text);
// False when the text has fewer than the four fields a position needs.
bool FenUnderstood(std::string_view text);

}  // namespace quendle
