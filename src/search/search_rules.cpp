#include "search/search_rules.h"

#include "board/keys.h"
#include "board/squares.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

inline constexpr std::int32_t KnightMoveAdjustment = -160;
inline constexpr std::int32_t CentralPawnPushAdjustment = 130;
inline constexpr std::int32_t OtherPawnPushAdjustment = 70;

}  // namespace

namespace {

inline constexpr int FiftyMovePlies = 100;

// The line's last entry is the child, unless a full line had no room for
// it. Only positions since the last capture or pawn move can equal it: the
// counter counts those moves, and a null move is neither on the line nor
// counted.
bool RepeatsOnLine(const DrawRules& rules, const GameHistory& line, const Board& child,
                   PositionKey childKey) {
  std::int32_t last = line.count;
  if (last > 0 && line.keys[last - 1] == childKey) --last;
  std::int32_t oldest = last - static_cast<std::int32_t>(child.fiftyMoveCounter);
  if (oldest < 0) oldest = 0;
  int seen = 0;
  for (std::int32_t i = last - 1; i >= oldest; --i) {
    if (line.keys[i] != childKey) continue;
    if (i >= rules.firstAfterRoot || ++seen == 2) return true;
  }
  return false;
}

bool IsCheckmated(const Board& board) {
  return SideToMoveInCheck(board) != 0 && LegalMoves(board).count == 0;
}

}  // namespace

bool IsDrawAfterMove(const DrawRules& rules, const GameHistory& line, const Board& child,
                     PositionKey childKey) {
  if (!rules.standard) return IsRepetition(line, childKey) || child.fiftyMoveCounter == 50;
  if (RepeatsOnLine(rules, line, child, childKey)) return true;
  return child.fiftyMoveCounter >= FiftyMovePlies && !IsCheckmated(child);
}

// With only king and pawns, being obliged to move can itself lose (zugzwang), so a null move that
// fails high would prove little.
bool HasPieces(const Board& board) {
  if (board.whiteToMove) {
    return (board.whiteKnights | board.whiteBishops | board.whiteRooks | board.whiteQueens) != 0;
  }
  return (board.blackKnights | board.blackBishops | board.blackRooks | board.blackQueens) != 0;
}

// Every listed piece of the side to move still on its initial square (other
// squares are not looked at), both castling rights, d- and e-pawns unmoved.
// The squares are White's; Black's are the same with the rank mirrored.
bool StillInInitialSetup(const Board& b) {
  const Colour us = SideToMove(b);
  const auto at = [us](Square whiteSquare) { return RelativeBit(us, whiteSquare); };
  const auto holds = [&](PieceCode kind, Bitboard squares) {
    return (Pieces(b, us, kind) & squares) == squares;
  };
  const bool rights = us == White ? b.whiteShortCastle != 0 && b.whiteLongCastle != 0
                                  : b.blackShortCastle != 0 && b.blackLongCastle != 0;
  return holds(King, at(E1)) && holds(Queen, at(D1)) && holds(Rook, at(A1) | at(H1)) &&
         holds(Knight, at(B1) | at(G1)) && holds(Bishop, at(C1) | at(F1)) && rights &&
         holds(Pawn, at(D2) | at(E2));
}

std::int32_t DevelopmentAdjustment(const Board& b, Move move) {
  if (MovingPiece(move) == Knight) return KnightMoveAdjustment;
  if (MovingPiece(move) != Pawn) return 0;
  const Colour us = SideToMove(b);
  // Mirrored ranks let one set of squares serve both sides: Black's e7-e5 reads as E2 to E4 and
  // earns 130, e7-e6 earns 70.
  const int from = RelativeSquare(us, FromSquare(move)), to = RelativeSquare(us, ToSquare(move));
  if (from != D2 && from != E2) return 0;
  return to == D4 || to == E4 ? CentralPawnPushAdjustment : OtherPawnPushAdjustment;
}

bool IsPassedPawnPush(const Board& b, Move move) {
  if (MovingPiece(move) != Pawn || IsCapture(move)) return false;
  const int to = ToSquare(move), file = FileOf(to), rank = RankOf(to);
  Bitboard files = FileABits << file;
  // The edge tests keep the neighbour masks on the board; from file 7, a shift by 8 would wrap
  // round to the a-file.
  if (file > 0) files |= FileABits << (file - 1);
  if (file < 7) files |= FileABits << (file + 1);
  if (b.whiteToMove) {
    if (rank < 5) return false;
    // Rank 5 shifts by 48, leaving the top two ranks; rank 7 would shift by 64, which is
    // undefined, hence the separate 0.
    const Bitboard ahead = rank == 7 ? 0 : ~0ULL << (8 * (rank + 1));
    return (b.blackPawns & files & ahead) == 0;
  }
  if (rank > 2) return false;
  const Bitboard ahead = (1ULL << (8 * rank)) - 1;
  return (b.whitePawns & files & ahead) == 0;
}

}  // namespace quendle
