// Field-by-field comparison of Boards for tests, naming the first field
// that differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/board.h"
#include "board/keys.h"
#include "board/make_move.h"

namespace quendle::test {

// Turns comparisons of boards into gtest assertion results, so that a failing test prints the
// values in hex and not just "false". SameBoard walks a table of fields and stops at the first
// difference, while OccupancyHolds checks one board against itself. CopyMakersAgree builds on
// both: it plays one move through four makers, checks the in-place results and then holds the
// copies against them. It proves that the makers agree with one another, not that the move was
// played correctly, which takes an expected board of the caller's.
inline ::testing::AssertionResult SameBoard(const Board& actual, const Board& expected) {
  struct Field {
    const char* name;
    unsigned long long actual;
    unsigned long long expected;
  };
  // Braces reject an implicit signed-to-unsigned conversion, hence the explicit cast. An
  // en-passant file of -1 therefore prints as 0xffffffffffffffff.
  auto u = [](auto v) { return static_cast<unsigned long long>(v); };
  // Row order decides which difference is reported: a wrong piece set is named before the
  // occupancy that follows from it. A field of Board without a row here would differ unnoticed.
  const Field fields[] = {
      {"whiteRooks", actual.whiteRooks, expected.whiteRooks},
      {"whiteKnights", actual.whiteKnights, expected.whiteKnights},
      {"whiteBishops", actual.whiteBishops, expected.whiteBishops},
      {"whiteQueens", actual.whiteQueens, expected.whiteQueens},
      {"whiteKing", actual.whiteKing, expected.whiteKing},
      {"whitePawns", actual.whitePawns, expected.whitePawns},
      {"blackRooks", actual.blackRooks, expected.blackRooks},
      {"blackKnights", actual.blackKnights, expected.blackKnights},
      {"blackBishops", actual.blackBishops, expected.blackBishops},
      {"blackQueens", actual.blackQueens, expected.blackQueens},
      {"blackKing", actual.blackKing, expected.blackKing},
      {"blackPawns", actual.blackPawns, expected.blackPawns},
      {"whitePieces", actual.whitePieces, expected.whitePieces},
      {"blackPieces", actual.blackPieces, expected.blackPieces},
      {"whiteLongCastle", u(actual.whiteLongCastle), u(expected.whiteLongCastle)},
      {"whiteShortCastle", u(actual.whiteShortCastle), u(expected.whiteShortCastle)},
      {"blackLongCastle", u(actual.blackLongCastle), u(expected.blackLongCastle)},
      {"blackShortCastle", u(actual.blackShortCastle), u(expected.blackShortCastle)},
      {"fiftyMoveCounter", u(actual.fiftyMoveCounter), u(expected.fiftyMoveCounter)},
      {"enPassantFile",
       u(static_cast<int>(actual.enPassantFile)),
       u(static_cast<int>(expected.enPassantFile))},
      {"whiteToMove", u(actual.whiteToMove), u(expected.whiteToMove)},
  };
  for (const Field& f : fields) {
    if (f.actual != f.expected) {
      char text[160];
      std::snprintf(
          text, sizeof text, "%s is 0x%llx, expected 0x%llx", f.name, f.actual, f.expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each side's occupancy is the union of its six sets, worked out here from
// the sets alone.
inline ::testing::AssertionResult OccupancyHolds(const Board& board) {
  const Bitboard white = board.whiteRooks | board.whiteKnights | board.whiteBishops |
                         board.whiteQueens | board.whiteKing | board.whitePawns;
  const Bitboard black = board.blackRooks | board.blackKnights | board.blackBishops |
                         board.blackQueens | board.blackKing | board.blackPawns;
  char text[160];
  // The union hides overlaps: two sets sharing a square, or both sides holding it, still pass.
  if (board.whitePieces != white || board.blackPieces != black) {
    std::snprintf(text,
                  sizeof text,
                  "occupancy 0x%llx/0x%llx, the sets hold 0x%llx/0x%llx",
                  static_cast<unsigned long long>(board.whitePieces),
                  static_cast<unsigned long long>(board.blackPieces),
                  static_cast<unsigned long long>(white),
                  static_cast<unsigned long long>(black));
    return ::testing::AssertionFailure() << text;
  }
  return ::testing::AssertionSuccess();
}

// The move makers that play into a copy leave what the in-place ones leave,
// key included, and every one of them keeps the occupancy.
inline ::testing::AssertionResult CopyMakersAgree(const Board& board, Move move) {
  Board inPlace = board;
  PositionKey inPlaceKey = ComputeKey(board);
  MakeMove(inPlace, move, inPlaceKey);
  if (auto kept = OccupancyHolds(inPlace); !kept) return kept << " (keyed, in place)";
  // Nothing is taken over from the source here, so a field the maker forgets to carry across can
  // show up as a difference.
  Board copy;
  PositionKey copyKey = ComputeKey(board);
  MakeMove(board, move, copy, copyKey);
  // The in-place board has passed the occupancy check and SameBoard compares the occupancies too,
  // so the copy needs no check of its own.
  if (auto same = SameBoard(copy, inPlace); !same) return same << " (keyed copy)";
  if (copyKey != inPlaceKey) return ::testing::AssertionFailure() << "keys differ";
  // The key-less pair is compared only with itself, because the keyed makers set the en-passant
  // file by another rule: after a2a4 from the start position they leave -1, the key-less ones 0.
  Board keylessInPlace = board;
  MakeMoveNoKey(keylessInPlace, move);
  if (auto kept = OccupancyHolds(keylessInPlace); !kept) return kept << " (key-less, in place)";
  Board keylessCopy;
  MakeMoveNoKey(board, move, keylessCopy);
  if (auto same = SameBoard(keylessCopy, keylessInPlace); !same) {
    return same << " (key-less copy)";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quendle::test
