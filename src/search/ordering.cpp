// Move ordering for the main search at depth 2 and more, and the single-list
// scoring of the same ideas that "sortedmoves" prints.
#include "search/ordering.h"

#include <algorithm>
#include <optional>

#include "board/make_move.h"
#include "board/material.h"
#include "eval/child_eval.h"
#include "search/engine_limits.h"
#include "search/move_sort.h"
#include "search/quiesce.h"

namespace quendle {

namespace {

// Score bases of the search order (groups) and of the display (one list).
inline constexpr std::int32_t GoodCaptureBase = 7500;
inline constexpr std::int32_t LosingCaptureBase = 3500;
inline constexpr std::int32_t AlphaRaiseBase = 8500;
inline constexpr std::int32_t CutoffBase = 6000;
inline constexpr std::int32_t DisplayPvScore = 12000;
inline constexpr std::int32_t DisplayGoodCaptureBase = 9000;
inline constexpr std::int32_t DisplayLosingCaptureBase = 5500;
inline constexpr std::int32_t DisplayAlphaRaiseBase = 7000;
inline constexpr std::int32_t DisplayCutoffBase = 4000;

// Plies past the deepest counted one read its counts: past the default
// protocol's depth, or past a deeper iteration's.
int ClampPly(const SearchState& s, int ply) {
  return std::clamp(ply, 0, std::clamp(s.iterationDepth, DefaultMaxDepth, MaxPly));
}

bool IsPvMove(const SearchState& s, int q, Move move) {
  const Move pv = s.pv[q];
  return q < s.pvLength[0] && pv != 0 && SameMove(pv, move);
}

// Value of the side's piece on the square; 0 for a king or an empty square.
std::int32_t ValueOfPieceOn(const Board& board, Colour side, int square) {
  return PieceValue[PieceOn(board, side, square)];
}

std::int32_t VictimValue(const Board& board, Move move) {
  if (IsEnPassant(move)) return PieceValue[Pawn];
  const std::int32_t known = ValueOfCode(CapturedPiece(move));
  if (known != 0) return known;
  return ValueOfPieceOn(board, Opponent(SideToMove(board)), ToSquare(move));
}

std::int32_t AttackerValue(const Board& board, Move move) {
  const std::int32_t known = ValueOfCode(MovingPiece(move));
  if (known != 0) return known;
  return ValueOfPieceOn(board, SideToMove(board), FromSquare(move));
}

// Victim minus attacker: at least 0 for a good capture.
std::int32_t CaptureValue(const Board& board, Move move) {
  return VictimValue(board, move) - AttackerValue(board, move);
}

// The children of one Board that the ordering evaluates; what they share is
// prepared when the first one is asked for.
struct Children {
  const Board& board;
  EvalSet set;
  std::optional<ChildEvalBase> base;
};

// The evaluation after the move, for the side that plays it.
std::int32_t EvaluationAfter(Children& children, Move move) {
  if (!children.base) children.base.emplace(PrepareChildEvaluations(children.board));
  Board child;
  MakeMoveNoKey(children.board, move, child);
  return EvaluateChild(
      *children.base, child, static_cast<int>(children.board.whiteToMove), children.set);
}

struct MoveGroup {
  Move moves[MaxMoves];
  std::int32_t scores[MaxMoves];
  int count;
};

void AddToGroup(MoveGroup& group, Move move, std::int32_t score) {
  group.moves[group.count] = move;
  group.scores[group.count] = score;
  ++group.count;
}

void AppendSorted(MoveGroup& group, MoveList* list) {
  SortMovesByScore(group.moves, group.scores, group.count);
  for (int i = 0; i < group.count; ++i) list->moves[list->count++] = group.moves[i];
}

}  // namespace

void OrderMoves(const SearchState& s, int ply, const Board& board, MoveList* list,
                PositionKey key) {
  const int q = ClampPly(s, ply);
  TTEntry entry;
  const bool hashHit = TTProbe(*s.table, key, &entry);
  const Move hashMove = hashHit ? entry.move : 0;

  Move pvMove = 0, foundHashMove = 0;
  bool havePv = false, haveHash = false;
  // Groups in the order they are laid out: good captures, alpha raisers,
  // cut-off makers, losing captures, everything else.
  MoveGroup groups[5];
  Children children{board, s.rules.evaluation, std::nullopt};
  enum { Good, Raise, Cutoff, Losing, Rest };
  for (MoveGroup& group : groups) group.count = 0;

  for (int i = 0; i < list->count; ++i) {
    const Move move = list->moves[i];
    if (!havePv && IsPvMove(s, q, move)) {
      pvMove = move;
      havePv = true;
    } else if (hashHit && !haveHash && SameMove(hashMove, move)) {
      foundHashMove = move;
      haveHash = true;
    } else if (IsCapture(move)) {
      const std::int32_t d = CaptureValue(board, move);
      if (d >= 0) {
        AddToGroup(groups[Good], move, GoodCaptureBase + d);
      } else {
        AddToGroup(groups[Losing], move, LosingCaptureBase + d);
      }
    } else {
      const int from = FromSquare(move), to = ToSquare(move);
      const std::int32_t n = s.alphaRaiseCounts[q][from][to];
      const std::int32_t c = s.cutoffCounts[q][from][to];
      if (n > 0) {
        AddToGroup(groups[Raise], move, AlphaRaiseBase + n);
      } else if (c > 0) {
        AddToGroup(groups[Cutoff], move, CutoffBase + c);
      } else {
        AddToGroup(groups[Rest], move, EvaluationAfter(children, move));
      }
    }
  }

  list->count = 0;
  if (havePv) list->moves[list->count++] = pvMove;
  if (haveHash) list->moves[list->count++] = foundHashMove;
  for (MoveGroup& group : groups) AppendSorted(group, list);
}

void DisplayMoveScores(const SearchState& s, int ply, const Board& board, MoveList* list,
                       std::int32_t* scores) {
  const int q = ClampPly(s, ply);
  // The scores shown are the reported evaluation's in either protocol.
  Children children{board, EvalSet::Specified, std::nullopt};
  for (int i = 0; i < list->count; ++i) {
    const Move move = list->moves[i];
    if (IsPvMove(s, q, move)) {
      scores[i] = DisplayPvScore;
    } else if (IsCapture(move)) {
      const std::int32_t d = CaptureValue(board, move);
      scores[i] = d >= 0 ? DisplayGoodCaptureBase + d : DisplayLosingCaptureBase + d;
    } else {
      const int from = FromSquare(move), to = ToSquare(move);
      const std::int32_t n = s.alphaRaiseCounts[q][from][to];
      const std::int32_t c = s.cutoffCounts[q][from][to];
      if (n > 0) {
        scores[i] = DisplayAlphaRaiseBase + n;
      } else if (c > 0) {
        scores[i] = DisplayCutoffBase + c;
      } else {
        scores[i] = EvaluationAfter(children, move);
      }
    }
  }
  SortMovesByScore(list->moves, scores, list->count);
}

}  // namespace quendle
