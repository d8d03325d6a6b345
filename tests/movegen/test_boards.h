// Boards for the generator's tests, written as FEN text. Kept apart from the
// engine's own FEN reader so that these tests stand on their own.
#pragma once

#include <cctype>
#include <sstream>
#include <string>

#include "board/board.h"

namespace quendle::test {

// The piece a FEN letter names (capitals are White's), with the occupancy
// brought up to date; false for a letter that names none.
inline bool PlaceLetter(Board& board, char letter, int square) {
  const PieceCode kind =
      PieceFromChar(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
  if (kind == NoPiece) return false;
  const Colour colour = std::isupper(static_cast<unsigned char>(letter)) ? White : Black;
  Pieces(board, colour, kind) |= SquareBit(square);
  RefreshOccupancy(board);
  return true;
}

// Placement, side, castling, en passant and the half-move counter; missing
// fields read as "w - - 0".
inline Board BoardFromFen(const std::string& fen) {
  Board board{};
  board.enPassantFile = -1;
  board.whiteToMove = 1;
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-", enPassant = "-";
  int halfMoves = 0;
  in >> placement >> side >> castling >> enPassant >> halfMoves;
  int rank = 7;
  int file = 0;
  for (char c : placement) {
    if (c == '/') {
      --rank;
      file = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      file += c - '0';
    } else if (file < 8 && rank >= 0 && PlaceLetter(board, c, MakeSquare(file, rank))) {
      ++file;
    }
  }
  board.whiteToMove = side == "b" ? 0 : 1;
  for (char c : castling) {
    if (c == 'K') board.whiteShortCastle = 1;
    if (c == 'Q') board.whiteLongCastle = 1;
    if (c == 'k') board.blackShortCastle = 1;
    if (c == 'q') board.blackLongCastle = 1;
  }
  if (enPassant.size() >= 2 && enPassant[0] >= 'a' && enPassant[0] <= 'h') {
    board.enPassantFile = static_cast<std::int8_t>(enPassant[0] - 'a');
  }
  board.fiftyMoveCounter = static_cast<std::uint8_t>(halfMoves);
  return board;
}

constexpr int Sq(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

}  // namespace quendle::test
