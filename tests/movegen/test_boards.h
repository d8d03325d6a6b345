// Boards for the generator's tests, written as FEN text. Kept apart from the
// engine's own FEN reader so that these tests stand on their own.
#pragma once

#include <cctype>
#include <sstream>
#include <string>

#include "board/board.h"

namespace quendle::test {

inline Bitboard* PieceSetFor(Board& board, char letter) {
  switch (letter) {
    case 'R': return &board.whiteRooks;
    case 'N': return &board.whiteKnights;
    case 'B': return &board.whiteBishops;
    case 'Q': return &board.whiteQueens;
    case 'K': return &board.whiteKing;
    case 'P': return &board.whitePawns;
    case 'r': return &board.blackRooks;
    case 'n': return &board.blackKnights;
    case 'b': return &board.blackBishops;
    case 'q': return &board.blackQueens;
    case 'k': return &board.blackKing;
    case 'p': return &board.blackPawns;
    default: return nullptr;
  }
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
    } else if (Bitboard* set = PieceSetFor(board, c); set && file < 8 && rank >= 0) {
      *set |= SquareBit(MakeSquare(file, rank));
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
