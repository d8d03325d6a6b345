// Fail-hard quiescence search: captures always, quiet checks and check
// evasions while the check budget lasts.
#include "search/quiesce.h"

#include "board/make_move.h"
#include "board/material.h"
#include "eval/child_eval.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "search/engine_limits.h"
#include "search/move_sort.h"

namespace quendle {

namespace {

inline constexpr std::int32_t DeltaMargin = 120;
inline constexpr std::int32_t QuietCheckMargin = 180;
inline constexpr int QuietChecksSearched = 10;
inline constexpr unsigned PollInterval = 32;

// The quiescence search asks at every node and before every move. Each ask
// counts toward the regular time check; only every 32nd looks at the input
// (and the clock), which keeps a system call off almost every node, while
// "stop" and "quit" still take effect within microseconds (the main search
// alone looks only every 2048 nodes, several milliseconds apart).
void Poll(SearchState& s) {
  CheckTimeRegularly(s);
  if (++s.quiescencePolls % PollInterval != 0) return;
  PollClockAndInput(s);
}

// Material a capture can win at most; 0 when the delta test does not apply.
std::int32_t CaptureGain(Move move) {
  if (IsEnPassant(move)) return PieceValue[Pawn];
  return ValueOfCode(CapturedPiece(move));
}

// Whether the delta test skips the capture with `best` at its lowest: as
// `best` only rises, such a capture is skipped wherever the ordering puts it.
bool HopelessCapture(Move move, std::int32_t e, std::int32_t best) {
  if (GivesCheck(move) || IsPromotion(move)) return false;
  const std::int32_t gain = CaptureGain(move);
  return gain != 0 && e + gain + DeltaMargin < best;
}

// Leaves out the captures the delta test would skip, keeping the others in
// their order: the ordering sorts stably, so the moves searched and their
// order stay the same, and no evaluation is spent on a child never searched.
void DropHopelessCaptures(MoveList* captures, std::int32_t e, std::int32_t best) {
  int kept = 0;
  for (int i = 0; i < captures->count; ++i) {
    const Move move = captures->moves[i];
    if (!HopelessCapture(move, e, best)) captures->moves[kept++] = move;
  }
  captures->count = kept;
}

// The child's score for the side to move here; `value` is what the ordering
// found for the child, which the child takes as its stand-pat.
std::int32_t ChildScore(SearchState& s, const Board& board, int ply, Move move, std::int32_t value,
                        int budget, std::int32_t alpha, std::int32_t beta) {
  Board child;
  MakeMoveNoKey(board, move, child);
  return -Quiesce(s, child, budget, -beta, -alpha, StandPatOf(board, child, value), ply + 1);
}

// Standard UCI reports the distance to a mate, so a mate here counts its
// ply as the main search's do; the default protocol keeps its one score.
std::int32_t MatedScore(const SearchState& s, int ply) {
  return s.rules.quiescenceMatesByPly ? ply - MateScore : MatedInQuiescence;
}

std::int32_t QuiesceInCheck(SearchState& s, const Board& board, int ply, int budget,
                            std::int32_t alpha, std::int32_t beta) {
  MoveList moves;
  moves.count = 0;
  GenerateMoves(board, &moves);
  if (moves.count == 0) return MatedScore(s, ply);
  std::int32_t values[MaxMoves];
  OrderByEvaluation(s, board, &moves, values);
  for (int i = 0; i < moves.count; ++i) {
    Poll(s);
    if (Stopped(s)) return 0;
    const std::int32_t score =
        ChildScore(s, board, ply, moves.moves[i], values[i], budget - 1, alpha, beta);
    if (score >= beta) return beta;
    if (score > alpha) alpha = score;
  }
  return alpha;
}

std::int32_t QuiesceQuiet(SearchState& s, const Board& board, int ply, int budget,
                          std::int32_t alpha, std::int32_t beta,
                          std::optional<std::int32_t> standPat) {
  const std::int32_t e = standPat ? *standPat : EvaluateForSideToMove(board, s.rules.evaluation);
  if (e >= beta) return beta;

  // Most nodes end with the captures, so the quiet checks are generated
  // only when they are needed.
  MoveList captures;
  captures.count = 0;
  GenerateCaptures(board, &captures);
  if (captures.count == 0) return e;

  std::int32_t best = e > alpha ? e : alpha;
  DropHopelessCaptures(&captures, e, best);
  std::int32_t values[MaxMoves];
  OrderByEvaluation(s, board, &captures, values);
  for (int i = 0; i < captures.count; ++i) {
    Poll(s);
    if (Stopped(s)) return 0;
    const Move move = captures.moves[i];
    if (!GivesCheck(move) && !IsPromotion(move)) {
      const std::int32_t gain = CaptureGain(move);
      if (gain != 0 && e + gain + DeltaMargin < best) continue;
    }
    const std::int32_t score = ChildScore(s, board, ply, move, values[i], budget, best, beta);
    if (score >= beta) return beta;
    if (score > best) best = score;
  }

  if (budget <= 0) return best;
  if (best > e + QuietCheckMargin) return best;

  MoveList checks;
  checks.count = 0;
  GenerateQuietChecks(board, &checks);
  if (checks.count == 0) return best;
  OrderByEvaluation(s, board, &checks, values);
  if (checks.count > QuietChecksSearched) checks.count = QuietChecksSearched;
  for (int i = 0; i < checks.count; ++i) {
    Poll(s);
    if (Stopped(s)) return 0;
    const std::int32_t score =
        ChildScore(s, board, ply, checks.moves[i], values[i], budget - 1, best, beta);
    if (score >= beta) return beta;
    if (score > best) best = score;
  }
  return best;
}

}  // namespace

std::int32_t Quiesce(SearchState& s, const Board& board, int budget, std::int32_t alpha,
                     std::int32_t beta, std::optional<std::int32_t> standPat, int ply) {
  Poll(s);
  if (Stopped(s)) return 0;
  if (ply > s.selectiveDepth) s.selectiveDepth = ply;
  if (SideToMoveInCheck(board)) return QuiesceInCheck(s, board, ply, budget, alpha, beta);
  return QuiesceQuiet(s, board, ply, budget, alpha, beta, standPat);
}

namespace {

// Calls step() before each evaluation.
template <typename Step>
void OrderByEvaluationWith(const Board& board, MoveList* list, std::int32_t* values, EvalSet set,
                           Step step) {
  const int side = static_cast<int>(board.whiteToMove);
  std::int32_t own[MaxMoves];
  if (values == nullptr) values = own;
  if (list->count == 0) return;
  const ChildEvalBase base = PrepareChildEvaluations(board, list->count);
  for (int i = 0; i < list->count; ++i) {
    step();
    Board child;
    MakeMoveNoKey(board, list->moves[i], child);
    values[i] = EvaluateChild(base, child, side, set);
  }
  SortMovesByScore(list->moves, values, list->count);
}

}  // namespace

void OrderByEvaluation(const Board& board, MoveList* list, std::int32_t* values) {
  OrderByEvaluationWith(board, list, values, EvalSet::Specified, []() {});
}

void OrderByEvaluation(SearchState& state, const Board& board, MoveList* list,
                       std::int32_t* values) {
  OrderByEvaluationWith(
      board, list, values, state.rules.evaluation, [&state]() { CheckTimeRegularly(state); });
}

}  // namespace quendle
