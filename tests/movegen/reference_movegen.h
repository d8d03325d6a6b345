// A plain generator that follows the engine's move rules step by step: every
// candidate is appended first, then the filter plays each one on a copy to
// decide its legality and whether it checks. The fast generator must agree
// with it word for word, order included.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/attacks.h"

namespace quendle::test {

// Holds one position with the sets and codes derived from it. Generate refreshes these fields and
// the other methods read them, so a method called before it works on unset data. Squares run from
// a1 = 0 to h8 = 63. The piece codes are 1 pawn, 2 rook, 3 knight, 4 bishop, 5 king and 6 queen.
struct ReferenceGenerator {
  Board board;
  std::vector<Move> list;
  Bitboard whitePieces, blackPieces, notWhite, notBlack, occupied;
  int whiteKingSquare, blackKingSquare;
  // The code of the enemy piece on each square, 0 where there is none. Filter marks captures from
  // it, so the methods that add candidates need not.
  std::uint8_t captureCodes[64];

  bool WhiteMoves() const { return board.whiteToMove != 0; }
  Bitboard Own() const { return WhiteMoves() ? whitePieces : blackPieces; }
  Bitboard Enemy() const { return WhiteMoves() ? blackPieces : whitePieces; }
  Bitboard NotOwn() const { return WhiteMoves() ? notWhite : notBlack; }

  // Packs from into bits 0-5, to into bits 6-11 and the moving piece from bit 26 up. A pawn going
  // from 12 to 28 gives 12 | 28 << 6 | 1 << 26.
  void Add(int from, int to, std::uint32_t piece, Move extra = 0) {
    list.push_back(static_cast<Move>(from) | static_cast<Move>(to) << 6 | piece << 26 | extra);
  }

  // Clearing the lowest set bit each round appends the targets in rising square order, which is
  // part of the order being compared.
  void AddTargets(int from, Bitboard targets, std::uint32_t piece) {
    for (; targets; targets &= targets - 1) Add(from, LowestSquare(targets), piece);
  }

  void AddPromotions(int from, int to) {
    for (std::uint32_t piece : {6u, 2u, 4u, 3u}) Add(from, to, 1, MovePromotion | piece << 12);
  }

  bool Empty(int square) const { return (occupied & SquareBit(square)) == 0; }
  bool EnemyOn(int square) const { return (Enemy() & SquareBit(square)) != 0; }

  // En passant needs an empty target with the pawn to take behind it.
  void AddEnPassant(int from, int to, int behind) {
    const Bitboard enemyPawns = WhiteMoves() ? board.blackPawns : board.whitePawns;
    if (Empty(to) && (enemyPawns & SquareBit(behind))) Add(from, to, 1, MoveEnPassant);
  }

  // A pawn that is not about to promote tries en passant, the single step, the double step, then
  // the captures towards the higher and the lower file. The file tests stop captures from wrapping
  // round the edge: from h2 (15), +9 would land on a4 (24).
  void Pawns() {
    const bool white = WhiteMoves();
    Bitboard pawns = white ? board.whitePawns : board.blackPawns;
    for (; pawns; pawns &= pawns - 1) {
      const int from = LowestSquare(pawns);
      const int file = FileOf(from);
      const int e = board.enPassantFile;
      if (white) {
        if (from >= 56) continue;
        if (from >= 48) {
          if (Empty(from + 8)) AddPromotions(from, from + 8);
          if (file != 7 && EnemyOn(from + 9)) AddPromotions(from, from + 9);
          if (file != 0 && EnemyOn(from + 7)) AddPromotions(from, from + 7);
          continue;
        }
        if (from >= 32 && from <= 39) {
          if (file != 7 && e == file + 1) AddEnPassant(from, from + 9, from + 1);
          // Without the file test, a pawn on the a-file would match an enPassantFile of -1. For a
          // pawn on e5 (36) and file 3, the target is 43 (d6) and the pawn taken stands on 35
          // (d5).
          if (file != 0 && e == file - 1) AddEnPassant(from, from + 7, from - 1);
        }
        if (Empty(from + 8)) {
          Add(from, from + 8, 1);
          // Nested under the single step, so a piece directly ahead blocks the double step too.
          if (from >= 8 && from <= 15 && Empty(from + 16)) Add(from, from + 16, 1);
        }
        if (file != 7 && EnemyOn(from + 9)) Add(from, from + 9, 1);
        if (file != 0 && EnemyOn(from + 7)) Add(from, from + 7, 1);
      } else {
        if (from < 8) continue;
        if (from < 16) {
          if (Empty(from - 8)) AddPromotions(from, from - 8);
          if (file != 7 && EnemyOn(from - 7)) AddPromotions(from, from - 7);
          if (file != 0 && EnemyOn(from - 9)) AddPromotions(from, from - 9);
          continue;
        }
        if (from >= 24 && from <= 31) {
          if (file != 7 && e == file + 1) AddEnPassant(from, from - 7, from + 1);
          if (file != 0 && e == file - 1) AddEnPassant(from, from - 9, from - 1);
        }
        if (Empty(from - 8)) {
          Add(from, from - 8, 1);
          if (from >= 48 && from <= 55 && Empty(from - 16)) Add(from, from - 16, 1);
        }
        if (file != 7 && EnemyOn(from - 7)) Add(from, from - 7, 1);
        if (file != 0 && EnemyOn(from - 9)) Add(from, from - 9, 1);
      }
    }
  }

  void Pieces(Bitboard pieces, std::uint32_t code) {
    for (; pieces; pieces &= pieces - 1) {
      const int from = LowestSquare(pieces);
      Bitboard targets = 0;
      if (code == 3) targets = KnightAttackTable[from];
      if (code == 4) targets = BishopAttacks(from, occupied);
      if (code == 2) targets = RookAttacks(from, occupied);
      if (code == 6) targets = RookAttacks(from, occupied) | BishopAttacks(from, occupied);
      // Attack sets can end on a piece of either side; the mask keeps enemy pieces as captures and
      // drops own ones.
      AddTargets(from, targets & NotOwn(), code);
    }
  }

  bool EnemyAttacks(int square) const {
    return WhiteMoves() ? SquareAttackedByBlack(board, square) != 0
                        : SquareAttackedByWhite(board, square) != 0;
  }

  // King steps are appended without asking whether the target is attacked, which Filter finds out
  // by playing them. Castling is tested for attacked squares here.
  void Kings() {
    const bool white = WhiteMoves();
    const Bitboard king = white ? board.whiteKing : board.blackKing;
    if (king == 0) return;
    const int from = LowestSquare(king);
    AddTargets(from, KingAttackTable[from] & NotOwn(), 5);
    const int base = white ? 0 : 56;
    const Bitboard rooks = white ? board.whiteRooks : board.blackRooks;
    const std::uint32_t shortRight = white ? board.whiteShortCastle : board.blackShortCastle;
    const std::uint32_t longRight = white ? board.whiteLongCastle : board.blackLongCastle;
    // A castling right with the king off its home square (4 or 60) yields no castling; the steps
    // above are already in the list.
    if ((shortRight || longRight) && king != SquareBit(base + 4)) return;
    if (shortRight && (rooks & SquareBit(base + 7)) && !EnemyAttacks(base + 4) &&
        !EnemyAttacks(base + 5) && !EnemyAttacks(base + 6) && Empty(base + 5) && Empty(base + 6)) {
      Add(base + 4, base + 6, 5);
    }
    // The king passes over base + 4, + 3 and + 2, so none may be attacked. The rook also crosses
    // base + 1, which must be empty but may be attacked.
    if (longRight && (rooks & SquareBit(base)) && !EnemyAttacks(base + 2) &&
        !EnemyAttacks(base + 3) && !EnemyAttacks(base + 4) && Empty(base + 1) && Empty(base + 2) &&
        Empty(base + 3)) {
      Add(base + 4, base + 2, 5);
    }
  }

  // WhiteMoves reads the generator's own board, not b, so "own" still means the side that moved
  // once the move is played on b.
  bool OwnKingAttacked(const Board& b) const {
    if (WhiteMoves()) return SquareAttackedByBlack(b, LowestSquare(b.whiteKing)) != 0;
    return SquareAttackedByWhite(b, LowestSquare(b.blackKing)) != 0;
  }

  bool EnemyKingAttacked(const Board& b) const {
    if (WhiteMoves()) return SquareAttackedByWhite(b, LowestSquare(b.blackKing)) != 0;
    return SquareAttackedByBlack(b, LowestSquare(b.whiteKing)) != 0;
  }

  // Drops illegal candidates and adds the capture and check marks, keeping the order. Without an
  // own king (k >= 64) nothing is dropped.
  void Filter() {
    const int k = WhiteMoves() ? whiteKingSquare : blackKingSquare;
    const bool inCheck = k < 64 && EnemyAttacks(k);
    std::vector<Move> kept;
    for (Move m : list) {
      const int from = FromSquare(m);
      bool illegal = false;
      if (k >= 64) {
        illegal = false;
      } else if (inCheck || from == k || IsEnPassant(m)) {
        // In check a move has to answer the check, a king move changes the square to test, and en
        // passant also removes a pawn that is not on from, which can open a line the direction
        // test below would miss.
        Board copy = board;
        MakeMoveNoKey(copy, m);
        illegal = OwnKingAttacked(copy);
      } else if (DirectionTable[k][from] != 0) {
        // Only a line through the own king can open.
        Board copy = board;
        MakeMoveNoKey(copy, m);
        illegal = OwnKingAttacked(copy);
      }
      if (illegal) continue;
      // The target of en passant is empty, so captureCodes holds 0 there: the move gets the
      // capture mark but no code for the piece taken.
      if (IsEnPassant(m)) m |= MoveCapture;
      if (captureCodes[ToSquare(m)] != 0) {
        m |= MoveCapture | static_cast<Move>(captureCodes[ToSquare(m)]) << 29;
      }
      Board copy = board;
      MakeMoveNoKey(copy, m);
      if (EnemyKingAttacked(copy)) m |= MoveGivesCheck;
      kept.push_back(m);
    }
    list = kept;
  }

  void FillCaptureCodes() {
    for (auto& code : captureCodes) code = 0;
    const bool white = WhiteMoves();
    const Bitboard sets[6] = {white ? board.blackPawns : board.whitePawns,
                              white ? board.blackKnights : board.whiteKnights,
                              white ? board.blackBishops : board.whiteBishops,
                              white ? board.blackRooks : board.whiteRooks,
                              white ? board.blackQueens : board.whiteQueens,
                              white ? board.blackKing : board.whiteKing};
    const std::uint8_t codes[6] = {1, 3, 4, 2, 6, 5};
    for (int i = 0; i < 6; ++i) {
      for (Bitboard s = sets[i]; s; s &= s - 1) captureCodes[LowestSquare(s)] = codes[i];
    }
  }

  // The order of the calls sets the order of the list: pawns, rooks, knights, bishops, queens,
  // king. The board is copied first because WhiteMoves reads it, and the sets and capture codes
  // must be ready before Filter runs.
  std::vector<Move> Generate(const Board& b) {
    board = b;
    list.clear();
    // From the sets, not the board's occupancy, which the generator reads.
    whitePieces =
        b.whiteRooks | b.whiteKnights | b.whiteBishops | b.whiteQueens | b.whiteKing | b.whitePawns;
    blackPieces =
        b.blackRooks | b.blackKnights | b.blackBishops | b.blackQueens | b.blackKing | b.blackPawns;
    notWhite = ~whitePieces;
    notBlack = ~blackPieces;
    occupied = whitePieces | blackPieces;
    whiteKingSquare = LowestSquare(b.whiteKing);
    blackKingSquare = LowestSquare(b.blackKing);
    FillCaptureCodes();
    const bool white = WhiteMoves();
    Pawns();
    Pieces(white ? b.whiteRooks : b.blackRooks, 2);
    Pieces(white ? b.whiteKnights : b.blackKnights, 3);
    Pieces(white ? b.whiteBishops : b.blackBishops, 4);
    Pieces(white ? b.whiteQueens : b.blackQueens, 6);
    Kings();
    Filter();
    return list;
  }
};

inline std::vector<Move> ReferenceMoves(const Board& board) {
  ReferenceGenerator generator;
  return generator.Generate(board);
}

}  // namespace quendle::test
