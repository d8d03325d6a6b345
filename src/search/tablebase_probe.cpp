#include "search/tablebase_probe.h"

#include <bit>

#include "board/make_move.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

// The result of a probe that resolves captures first: `value` -2 to 2 and
// whether the best line starts with a capture (`byCapture`).
struct Resolved {
  bool ok = false;
  int value = 0;
  bool byCapture = false;
};

bool IsZeroing(Move move) { return IsCapture(move) || MovingPiece(move) == Pawn; }

bool OnlyKings(const Board& board) {
  return Occupied(board) == (board.whiteKing | board.blackKing);
}

bool StoredWdl(const Tablebases& tablebases, const Board& board, int& value) {
  if (OnlyKings(board)) {
    value = 0;
    return true;
  }
  const SyzygyTable* table = FindTable(tablebases, TableKind::Wdl, BoardMaterialKey(board));
  if (table == nullptr) return false;
  const StoredValue stored = ProbeWdlTable(*table, board);
  value = stored.value;
  return stored.found;
}

// A table's value stands for its position only where no capture is
// better, so the captures are searched first (alpha-beta on values -2 to
// 2) down to positions that have none. En passant captures are weighed by
// the callers, after.
Resolved ResolveCaptures(const Tablebases& tablebases, const Board& board, int alpha, int beta) {
  Resolved result;
  const MoveList moves = LegalMoves(board);
  for (int i = 0; i < moves.count; ++i) {
    const Move move = moves.moves[i];
    if (!IsCapture(move) || IsEnPassant(move)) continue;
    Board child;
    MakeMoveNoKey(board, move, child);
    const Resolved reply = ResolveCaptures(tablebases, child, -beta, -alpha);
    if (!reply.ok) return result;
    const int value = -reply.value;
    if (value > alpha) {
      if (value >= beta) return {true, value, true};
      alpha = value;
    }
  }
  int stored = 0;
  if (!StoredWdl(tablebases, board, stored)) return result;
  if (alpha >= stored) return {true, alpha, alpha > 0};
  return {true, stored, false};
}

// The best value among the en passant captures, -3 when there is none;
// false when one cannot be probed. `onlyEnPassant` tells whether they are
// all the legal moves there are.
bool BestEnPassant(const Tablebases& tablebases, const Board& board, int& best,
                   bool& onlyEnPassant) {
  best = -3;
  onlyEnPassant = true;
  if (board.enPassantFile < 0) return true;
  const MoveList moves = LegalMoves(board);
  for (int i = 0; i < moves.count; ++i) {
    const Move move = moves.moves[i];
    if (!IsEnPassant(move)) {
      onlyEnPassant = false;
      continue;
    }
    Board child;
    MakeMoveNoKey(board, move, child);
    const Resolved reply = ResolveCaptures(tablebases, child, -2, 2);
    if (!reply.ok) return false;
    if (-reply.value > best) best = -reply.value;
  }
  return true;
}

bool Probeable(const Tablebases& tablebases, const Board& board) {
  if (board.whiteLongCastle || board.whiteShortCastle || board.blackLongCastle ||
      board.blackShortCastle) {
    return false;
  }
  if (std::popcount(board.whiteKing) != 1 || std::popcount(board.blackKing) != 1) return false;
  if (((board.whitePawns | board.blackPawns) & (Rank1Bits | Rank8Bits)) != 0) return false;
  return std::popcount(Occupied(board)) <= tablebases.largest;
}

bool WdlOf(const Tablebases& tablebases, const Board& board, int& value) {
  const Resolved resolved = ResolveCaptures(tablebases, board, -2, 2);
  if (!resolved.ok) return false;
  value = resolved.value;
  int enPassant = -3;
  bool onlyEnPassant = true;
  if (!BestEnPassant(tablebases, board, enPassant, onlyEnPassant)) return false;
  if (enPassant > -3) {
    if (enPassant >= value) {
      value = enPassant;
    } else if (value == 0 && onlyEnPassant) {
      value = enPassant;  // the losing capture is the only move there is
    }
  }
  return true;
}

// The DTZ of a zeroing move to a position of the given value: 1 ply for a
// win, 101 for a cursed win.
constexpr int DtzBeforeZeroing(int wdl) {
  return wdl == 2 ? 1 : wdl == 1 ? 101 : wdl == -1 ? -101 : wdl == -2 ? -1 : 0;
}

bool DtzOf(const Tablebases& tablebases, const Board& board, int& dtz);

bool IsCheckmate(const Board& board) {
  return SideToMoveInCheck(board) && LegalMoves(board).count == 0;
}

// The winner's DTZ when the table holds only the other side to move: one
// more than the best non-zeroing move's.
bool WinningDtzBySearch(const Tablebases& tablebases, const Board& board, int& dtz) {
  int best = 0xFFFF;
  const MoveList moves = LegalMoves(board);
  for (int i = 0; i < moves.count; ++i) {
    const Move move = moves.moves[i];
    if (IsZeroing(move)) continue;
    Board child;
    MakeMoveNoKey(board, move, child);
    int reply = 0;
    if (!DtzOf(tablebases, child, reply)) return false;
    const int value = -reply;
    if (value == 1 && IsCheckmate(child)) {
      best = 1;
    } else if (value > 0 && value + 1 < best) {
      best = value + 1;
    }
  }
  dtz = best;
  return true;
}

// The loser's DTZ in the same case: the longest resistance over all moves.
bool LosingDtzBySearch(const Tablebases& tablebases, const Board& board, int wdl, int& dtz) {
  int best = -1;
  const MoveList moves = LegalMoves(board);
  for (int i = 0; i < moves.count; ++i) {
    const Move move = moves.moves[i];
    Board child;
    MakeMoveNoKey(board, move, child);
    int value = 0;
    if (IsZeroing(move)) {
      if (wdl == -2) {
        value = -1;
      } else {
        const Resolved reply = ResolveCaptures(tablebases, child, 1, 2);
        if (!reply.ok) return false;
        value = reply.value == 2 ? 0 : -101;
      }
    } else {
      int reply = 0;
      if (!DtzOf(tablebases, child, reply)) return false;
      value = -reply - 1;
    }
    if (value < best) best = value;
  }
  dtz = best;
  return true;
}

// A winning pawn push that keeps the win zeroes at once.
bool WinningPawnPush(const Tablebases& tablebases, const Board& board, int wdl, bool& found) {
  found = false;
  const MoveList moves = LegalMoves(board);
  for (int i = 0; i < moves.count && !found; ++i) {
    const Move move = moves.moves[i];
    if (MovingPiece(move) != Pawn || IsCapture(move)) continue;
    Board child;
    MakeMoveNoKey(board, move, child);
    int reply = 0;
    if (!WdlOf(tablebases, child, reply)) return false;
    found = -reply == wdl;
  }
  return true;
}

// DTZ before en passant is looked at.
bool DtzWithoutEnPassant(const Tablebases& tablebases, const Board& board, int& dtz) {
  const Resolved resolved = ResolveCaptures(tablebases, board, -2, 2);
  if (!resolved.ok) return false;
  const int wdl = resolved.value;
  if (wdl == 0) {
    dtz = 0;
    return true;
  }
  if (resolved.byCapture) {
    dtz = DtzBeforeZeroing(wdl);
    return true;
  }
  if (wdl > 0) {
    bool push = false;
    if (!WinningPawnPush(tablebases, board, wdl, push)) return false;
    if (push) {
      dtz = DtzBeforeZeroing(wdl);
      return true;
    }
  }
  const SyzygyTable* table = FindTable(tablebases, TableKind::Dtz, BoardMaterialKey(board));
  if (table == nullptr) return false;
  const StoredValue stored = ProbeDtzTable(*table, board, wdl);
  if (stored.found) {
    dtz = DtzBeforeZeroing(wdl) + (wdl > 0 ? stored.value : -stored.value);
    return true;
  }
  if (!stored.sideMissing) return false;
  return wdl > 0 ? WinningDtzBySearch(tablebases, board, dtz)
                 : LosingDtzBySearch(tablebases, board, wdl, dtz);
}

// An en passant capture the DTZ line would leave out may be better (or be
// the only move): its WDL then decides.
int WithEnPassant(int dtz, int enPassantWdl, bool onlyEnPassant) {
  const int capture = DtzBeforeZeroing(enPassantWdl);
  if (dtz < -100) return capture >= 0 ? capture : dtz;
  if (dtz < 0) return capture >= 0 || capture < -100 ? capture : dtz;
  if (dtz > 100) return capture > 0 ? capture : dtz;
  if (dtz > 0) return capture == 1 ? capture : dtz;
  if (capture >= 0) return capture;
  return onlyEnPassant ? capture : dtz;
}

bool DtzOf(const Tablebases& tablebases, const Board& board, int& dtz) {
  if (!DtzWithoutEnPassant(tablebases, board, dtz)) return false;
  int enPassant = -3;
  bool onlyEnPassant = true;
  if (!BestEnPassant(tablebases, board, enPassant, onlyEnPassant)) return false;
  if (enPassant > -3) dtz = WithEnPassant(dtz, enPassant, onlyEnPassant);
  return true;
}

}  // namespace

TbWdl ProbeWdl(const Tablebases& tablebases, const Board& board) {
  if (!Probeable(tablebases, board)) return TbWdl::Unknown;
  int value = 0;
  if (!WdlOf(tablebases, board, value)) return TbWdl::Unknown;
  return static_cast<TbWdl>(value);
}

TbDtz ProbeDtz(const Tablebases& tablebases, const Board& board) {
  TbDtz result;
  if (!Probeable(tablebases, board)) return result;
  result.found = DtzOf(tablebases, board, result.plies);
  return result;
}

}  // namespace quendle
