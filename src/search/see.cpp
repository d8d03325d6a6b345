/*
 * Judges a capture by playing out the exchange on its target square without changing the board.
 * SeeAtLeast keeps a running balance, the occupancy and the attackers still left; CapturedValue
 * gives the opening gain, AttackersOf gathers both sides' attackers, and CheapestAttacker picks
 * who takes next. It answers whether a threshold is met, not how much is won, so it stops once one
 * side is ahead even after losing the piece it took with.
 */
#include "search/see.h"

#include "movegen/attack_tables.h"
#include "movegen/attacks.h"
#include "movegen/pawn_attacks.h"

namespace quendle {

namespace {

Bitboard Sliders(const Board& b, PieceCode kind) {
  return b.whiteQueens | b.blackQueens |
         (kind == Rook ? b.whiteRooks | b.blackRooks : b.whiteBishops | b.blackBishops);
}

// Every piece of either side that attacks the square through `occupied`.
Bitboard AttackersOf(const Board& b, int square, Bitboard occupied) {
  return (detail::PawnAttackers.white[square] & b.whitePawns) |
         (detail::PawnAttackers.black[square] & b.blackPawns) |
         (KnightAttackTable[square] & (b.whiteKnights | b.blackKnights)) |
         (KingAttackTable[square] & (b.whiteKing | b.blackKing)) |
         (BishopAttacks(square, occupied) & Sliders(b, Bishop)) |
         (RookAttacks(square, occupied) & Sliders(b, Rook));
}

// The cheapest of the attackers, least valuable first.
PieceCode CheapestAttacker(const Board& b, Colour side, Bitboard attackers, Bitboard& from) {
  constexpr PieceCode Order[6] = {Pawn, Knight, Bishop, Rook, Queen, King};
  for (const PieceCode kind : Order) {
    const Bitboard set = attackers & Pieces(b, side, kind);
    if (set != 0) {
      // Isolates the lowest set bit, so one piece takes at a time even when several of the kind
      // attack.
      from = set & (~set + 1);
      return kind;
    }
  }
  from = 0;
  return NoPiece;
}

std::int32_t CapturedValue(Move move) {
  if (IsEnPassant(move)) return SeeValue[Pawn];
  const std::uint32_t code = CapturedPiece(move);
  return code <= Queen ? SeeValue[code] : 0;
}

}  // namespace

bool SeeAtLeast(const Board& board, Move move, std::int32_t threshold) {
  // Castling moves no piece onto a square the opponent attacks.
  if (IsChess960Castling(move)) return threshold <= 0;
  const int from = FromSquare(move), to = ToSquare(move);
  const bool promotes = IsPromotion(move);
  std::uint32_t moving = promotes ? PromotionPiece(move) : MovingPiece(move);
  if (moving > Queen) moving = Pawn;
  std::int32_t balance = CapturedValue(move) - threshold;
  if (promotes) balance += SeeValue[moving] - SeeValue[Pawn];
  if (balance < 0) return false;
  balance -= SeeValue[moving];
  if (balance >= 0) return true;

  Bitboard occupied = (Occupied(board) ^ SquareBit(from)) | SquareBit(to);
  if (IsEnPassant(move)) occupied ^= SquareBit(to + (board.whiteToMove ? -8 : 8));
  // The mask drops the piece that just moved, and a pawn taken en passant, from the attackers.
  Bitboard attackers = AttackersOf(board, to, occupied) & occupied;
  const Colour mover = SideToMove(board);
  Colour side = Opponent(mover);
  for (;;) {
    Bitboard bit = 0;
    const PieceCode kind = CheapestAttacker(board, side, attackers, bit);
    if (kind == NoPiece) break;
    occupied ^= bit;
    // Taking uncovers the sliders behind the piece that took.
    if (kind == Pawn || kind == Bishop || kind == Queen)
      attackers |= BishopAttacks(to, occupied) & Sliders(board, Bishop);
    if (kind == Rook || kind == Queen)
      attackers |= RookAttacks(to, occupied) & Sliders(board, Rook);
    attackers &= occupied;
    side = Opponent(side);
    // The balance flips to the side that just took, less the piece it now risks; the extra 1 makes
    // an exactly met threshold count for the mover. A rook taking a pawn guarded by a pawn, at
    // threshold 0, goes 100, -400, then 400 - 1 - 100 = 299: the defender is ahead and the answer
    // is false.
    balance = -balance - 1 - SeeValue[kind];
    if (balance >= 0) {
      // A king may not take a piece that is still defended.
      if (kind == King && (attackers & AllPieces(board, side)) != 0) side = Opponent(side);
      break;
    }
  }
  return side != mover;
}

}  // namespace quendle
