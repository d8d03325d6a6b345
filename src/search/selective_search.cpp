/*
 * Searches a position by negamax with alpha-beta, pruning or reducing moves that look poor and
 * extending a few that look forced. PrepareSelectiveSearch has to ready the histories and frames
 * before SelectiveSearchRoot starts Search at ply 0; Search calls itself on children and hands
 * over to Quiesce when depth runs out. Both use the shared table, while frames indexed by ply
 * carry moves, evaluations and killers between the nodes of one line. Scores are for the side to
 * move, so a child's is negated. Once the search is stopped, returned scores mean nothing and
 * callers unwind without using them.
 */
#include "search/selective_search.h"

#include <cmath>

#include "board/keys.h"
#include "board/make_move.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "platform/invariants.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/history.h"
#include "search/move_picker.h"
#include "search/search.h"
#include "search/search_rules.h"
#include "search/see.h"
#include "search/tablebase_root.h"
#include "search/tt_buckets.h"

namespace quendle {

namespace {

inline constexpr std::uint64_t PollInterval = 2048;  // nodes between input polls
// Scores beyond this are mates or tablebase results: the table keeps them
// counted from the node, and no pruning trusts them.
inline constexpr std::int32_t MateBound = LowestTablebaseWin;

// Late-move reductions: ln(depth) x ln(move number), in plies.
struct ReductionTable {
  std::int8_t plies[64][64];
};

ReductionTable BuildReductions() {
  // Row 0 and column 0 stay zero, because the loops start at 1 to keep log(0) out.
  ReductionTable table{};
  for (int depth = 1; depth < 64; ++depth) {
    for (int moves = 1; moves < 64; ++moves) {
      // The cast truncates: depth 8 and move 10 give 0.75 + 2.08 * 2.30 / 2.25 = 2.88, stored as
      // 2. The largest entry is 8, well inside an int8_t.
      const double r = 0.75 + std::log(depth) * std::log(moves) / 2.25;
      table.plies[depth][moves] = static_cast<std::int8_t>(r);
    }
  }
  return table;
}

const ReductionTable Reductions = BuildReductions();

int Reduction(int depth, int moveCount) {
  return Reductions.plies[depth < 63 ? depth : 63][moveCount < 63 ? moveCount : 63];
}

// Reverse futility, futility and late-move pruning by depth.
inline constexpr int ReverseFutilityDepth = 8;
inline constexpr std::int32_t ReverseFutilityMargin = 75;
inline constexpr int FutilityDepth = 8;
inline constexpr std::int32_t FutilityBase = 90;
inline constexpr std::int32_t FutilityPerPly = 80;
inline constexpr int LateMovePruningDepth = 8;
inline constexpr int SeePruningDepth = 8;
// The quiet margin is multiplied by the depth and the noisy one by its square, so they meet at
// depth 3 (-180 each); at depth 4 a quiet move may lose 240 and a noisy one 320.
inline constexpr std::int32_t SeeQuietMargin = -60;
inline constexpr std::int32_t SeeNoisyMargin = -20;
inline constexpr int HistoryPruningDepth = 3;
inline constexpr std::int32_t HistoryPruningMargin = -4000;
inline constexpr int SingularDepth = 8;
inline constexpr int NullMoveDepth = 2;
inline constexpr std::int32_t QuiescenceFutilityMargin = 120;

// At depth 4 this gives 19 moves when improving and 9 when not.
int LateMoveCount(int depth, bool improving) { return (3 + depth * depth) / (improving ? 1 : 2); }

// The offset lets nodes at plies 0 and 1 look one or two plies back without a special case; those
// frames before the root stay as PrepareSelectiveSearch blanked them.
PlyFrame& Frame(SearchState& s, int ply) { return s.selective.frames[ply + FrameOffset]; }

// Turns a distance from the root into a distance from this node. A mate 7 plies from the root,
// seen at ply 3, is stored as MateScore - 4; FromTable at ply 5 makes it MateScore - 9, right for
// that path.
std::int32_t ToTable(std::int32_t score, int ply) {
  if (score >= MateBound) return score + ply;
  if (score <= -MateBound) return score - ply;
  return score;
}

std::int32_t FromTable(std::int32_t score, int ply) {
  if (score >= MateBound) return score - ply;
  if (score <= -MateBound) return score + ply;
  return score;
}

// A bound only proves something on its own side of the window: a lower bound has to reach beta, an
// upper bound has to stay at or under alpha.
bool CutsOff(const BucketHit& hit, std::int32_t score, std::int32_t alpha, std::int32_t beta) {
  if (hit.bound == BoundExact) return true;
  if (hit.bound == BoundLower) return score >= beta;
  return hit.bound == BoundUpper && score <= alpha;
}

// Needs alpha as it was before any move raised it; with the raised alpha, an exact score would
// pass for an upper bound.
std::uint8_t BoundOf(std::int32_t best, std::int32_t alpha0, std::int32_t beta) {
  if (best >= beta) return BoundLower;
  return best > alpha0 ? BoundExact : BoundUpper;
}

void Store(SearchState& s, PositionKey key, int ply, int depth, std::int32_t score,
           std::uint8_t bound, Move move, std::int32_t eval) {
  if constexpr (InvariantChecks) CheckInvariant(depth >= 0 && depth <= 255, "a stored depth");
  // Score and evaluation are narrowed to 16 bits, so NoEvaluation has to survive that for the
  // comparisons after a probe to work.
  BucketHit hit{TableMoveBits(move),
                static_cast<std::int16_t>(ToTable(score, ply)),
                static_cast<std::int16_t>(eval),
                static_cast<std::uint8_t>(depth),
                bound};
  BucketStore(*s.table, key, hit);
}

// Counts the node and looks at the clock and the input as the plain search
// does: the clock every few nodes, the input every PollInterval.
bool CountAndPoll(SearchState& s) {
  CountNode(s);
  if (s.limits.nodeLimit != 0 && NodeLimitPassed(s)) {
    Stop(s);
    return true;
  }
  CheckTimeRegularly(s);
  if (s.nodes.load(std::memory_order_relaxed) % PollInterval == PollInterval - 1) {
    PollClockAndInput(s);
  }
  return Stopped(s);
}

// Puts the move in front of the child's line. pvLength holds the end index, not a count: at ply 2
// with pvLength[3] = 5, slots 3 and 4 are copied and pvLength[2] becomes 5. An empty child line
// has pvLength[3] = 3 and leaves just the move. Plies from CountPlies on keep no line.
void UpdatePv(SearchState& s, int ply, Move move) {
  if (ply >= CountPlies) return;
  PvSlot(s, ply, ply) = move;
  int end = s.pvLength[ply + 1];
  if (end > PvRowLength) end = PvRowLength;
  for (int j = ply + 1; j < end; ++j) PvSlot(s, ply, j) = PvSlot(s, ply + 1, j);
  s.pvLength[ply] = end > ply + 1 ? end : ply + 1;
}

void ClearPv(SearchState& s, int ply) {
  if (ply < PvRows) s.pvLength[ply] = ply;
}

PickHints HintsFor(SearchState& s, int ply, std::uint16_t tableMove) {
  PickHints hints;
  hints.tableMove = tableMove;
  const PlyFrame& frame = Frame(s, ply);
  hints.killers[0] = frame.killers[0];
  hints.killers[1] = frame.killers[1];
  const PlyFrame& parent = Frame(s, ply - 1);
  const History& h = s.selective.history;
  // The row's distance from the start of the continuation table is the parent move's piece-square
  // index, which counterMoves shares. The pointer is null at the root and after a null move, where
  // there is no move to answer.
  if (parent.continuation != nullptr)
    hints.counter = h.counterMoves[parent.continuation - h.continuation];
  hints.continuations[0] = parent.continuation;
  hints.continuations[1] = Frame(s, ply - 2).continuation;
  return hints;
}

// Rewards the quiet move that cut off and marks down the quiet moves tried before it by the same
// bonus, in the butterfly table and in the continuation rows of the last two plies. It then
// records the move as a killer here and as the counter to the parent's move.
void UpdateQuietHistories(SearchState& s, int ply, Colour side, const PickHints& hints, Move best,
                          const Move* quiets, int quietCount, int depth) {
  History& h = s.selective.history;
  const std::int32_t bonus = HistoryBonus(depth);
  auto update = [&](Move move, std::int32_t delta) {
    AddHistory(h.butterfly[side][FromSquare(move)][ToSquare(move)], delta);
    const int to = PieceSquareOf(side, move);
    // The rows are read-only only as seen through the hints; they belong to s.selective.history,
    // which may be written here.
    for (const ContinuationRow* row : hints.continuations) {
      if (row != nullptr) AddHistory(const_cast<ContinuationRow&>(*row)[to], delta);
    }
  };
  update(best, bonus);
  for (int i = 0; i < quietCount; ++i) {
    if (quiets[i] != best) update(quiets[i], -bonus);
  }
  PlyFrame& frame = Frame(s, ply);
  // Shifting only for a new move keeps the two killer slots from holding the same one.
  if (!SameMove(frame.killers[0], best)) {
    frame.killers[1] = frame.killers[0];
    frame.killers[0] = best;
  }
  const PlyFrame& parent = Frame(s, ply - 1);
  if (parent.continuation != nullptr) h.counterMoves[parent.continuation - h.continuation] = best;
}

void UpdateCaptureHistory(SearchState& s, Colour side, Move move, std::int32_t delta) {
  // A noisy move that takes nothing has no captured kind to index by, so it is left out.
  if (!IsCapture(move)) return;
  const int moving = static_cast<int>(MovingPiece(move) & 7u);
  AddHistory(s.selective.history.captures[side][moving][ToSquare(move)][CapturedKind(move)], delta);
}

// Captures tried in vain are marked down even when the move that cut off was quiet; only the
// reward needs a noisy best move.
void UpdateCaptureHistories(SearchState& s, Colour side, Move best, const Move* captures,
                            int captureCount, int depth) {
  const std::int32_t bonus = HistoryBonus(depth);
  if (IsNoisy(best)) UpdateCaptureHistory(s, side, best, bonus);
  for (int i = 0; i < captureCount; ++i) {
    if (captures[i] != best) UpdateCaptureHistory(s, side, captures[i], -bonus);
  }
}

// The evaluation the rules name (--strict's own weights and endgame
// knowledge), for the side to move.
std::int32_t StaticEvaluation(const SearchState& s, const Board& board) {
  return EvaluateForSideToMove(board, s.rules.evaluation);
}

// Whether the line's positions reach the child again, pushed onto the line.
struct ChildPosition {
  Board board;
  PositionKey key;
  bool pushed;
};

// Makes the move on a copy, so nothing has to be unmade on the parent's board. The key starts as
// the parent's and MakeMove updates it along with the board. The move and its continuation row go
// into this ply's frame, where nodes one and two plies deeper look for them. Each call needs a
// matching LeaveChild.
void EnterChild(SearchState& s, const Board& board, PositionKey key, Move move, int ply,
                ChildPosition& child) {
  child.key = key;
  MakeMove(board, move, child.board, child.key);
  BucketPrefetch(*s.table, child.key);
  if constexpr (InvariantChecks) {
    CheckInvariant(IsWellFormed(child.board), "a searched move leaves a well-formed board");
    CheckInvariant(child.key == ComputeKey(child.board), "the kept key is the board's key");
  }
  // A full line is not pushed to; the flag stops LeaveChild from popping some earlier position
  // instead.
  child.pushed = s.line.count < GameHistorySize;
  if (child.pushed) HistoryPush(s.line, child.key);
  PlyFrame& frame = Frame(s, ply);
  frame.move = move;
  frame.continuation = &s.selective.history.continuation[PieceSquareOf(SideToMove(board), move)];
}

void LeaveChild(SearchState& s, const ChildPosition& child) {
  if (child.pushed) HistoryPop(s.line);
}

std::int32_t Quiesce(SearchState& s, const Board& board, PositionKey key, int ply,
                     std::int32_t alpha, std::int32_t beta);
std::int32_t Search(SearchState& s, const Board& board, PositionKey key, int ply, int depth,
                    std::int32_t alpha, std::int32_t beta, bool cutNode);

// The child's score for the side to move here, 0 when the move draws.
std::int32_t QuiesceChild(SearchState& s, const Board& board, PositionKey key, Move move, int ply,
                          std::int32_t alpha, std::int32_t beta) {
  ChildPosition child;
  EnterChild(s, board, key, move, ply, child);
  std::int32_t score = 0;
  if (!IsDrawAfterMove(s.draws, s.line, child.board, child.key)) {
    // The window is negated and swapped for the opponent: (20, 50) here is (-50, -20) in the
    // child.
    score = -Quiesce(s, child.board, child.key, ply + 1, -beta, -alpha);
  }
  LeaveChild(s, child);
  return score;
}

// Lets the side to move stand on its evaluation or better it with the picker's moves, so that a
// score is not taken in the middle of an exchange. In check there is no standing pat: best starts
// at minus infinity and no move is skipped.
std::int32_t Quiesce(SearchState& s, const Board& board, PositionKey key, int ply,
                     std::int32_t alpha, std::int32_t beta) {
  if (CountAndPoll(s)) return 0;
  ClearPv(s, ply);
  if (ply > s.selectiveDepth) s.selectiveDepth = ply;
  const bool inCheck = SideToMoveInCheck(board) != 0;
  if (ply >= SelectiveMaxPly) return inCheck ? 0 : StaticEvaluation(s, board);
  const bool pvNode = beta - alpha > 1;

  BucketHit hit{};
  const bool found = BucketProbe(*s.table, key, &hit);
  const std::int32_t tableScore = found ? FromTable(hit.score, ply) : 0;
  if (found && !pvNode && CutsOff(hit, tableScore, alpha, beta)) return tableScore;

  std::int32_t eval = NoEvaluation;
  std::int32_t best = -InfiniteScore;
  if (!inCheck) {
    eval = found && hit.evaluation != NoEvaluation ? hit.evaluation : StaticEvaluation(s, board);
    best = eval;
    // The table's score replaces the evaluation where its bound proves the evaluation too low or
    // too high, or where it is exact.
    if (found && (hit.bound == BoundExact || (hit.bound == BoundLower && tableScore > eval) ||
                  (hit.bound == BoundUpper && tableScore < eval))) {
      best = tableScore;
    }
    if (best >= beta) return best;
    if (best > alpha) alpha = best;
  }
  // Taken after standing pat, so if no move improves on the evaluation the node is stored as an
  // upper bound, even when that evaluation had raised alpha.
  const std::int32_t alpha0 = alpha;

  MovePicker picker;
  PickHints hints;
  hints.tableMove = found ? hit.move : 0;
  StartPicker(picker, board, s.selective.history, inCheck, true, hints);
  Frame(s, ply + 1).killers[0] = Frame(s, ply + 1).killers[1] = 0;
  Move bestMove = 0;
  int moveCount = 0;
  while (const Move move = NextMove(picker)) {
    ++moveCount;
    if (!inCheck && best > -MateBound) {
      // A capture that cannot bring the score up to alpha, or that loses
      // material, is not worth its subtree.
      if (!GivesCheck(move) && !IsPromotion(move) &&
          eval + QuiescenceFutilityMargin + SeeValue[CapturedKind(move)] <= alpha)
        continue;
      if (!SeeAtLeast(board, move, 0)) continue;
    }
    const std::int32_t score = QuiesceChild(s, board, key, move, ply, alpha, beta);
    if (Stopped(s)) return 0;
    if (score <= best) continue;
    best = score;
    if (score > alpha) {
      bestMove = move;
      if (pvNode) UpdatePv(s, ply, move);
      if (score >= beta) break;
      alpha = score;
    }
  }
  // Only in check does an empty list mean mate; otherwise there was just nothing to try. Adding
  // ply makes a later mate less bad, so the losing side holds out longest.
  if (inCheck && moveCount == 0) return ply - MateScore;
  // Search runs at depth 1 or more, so an entry of depth 0 never cuts off there, but it still
  // supplies a move and an evaluation.
  Store(s, key, ply, 0, best, BoundOf(best, alpha0, beta), bestMove, eval);
  return best;
}

// What the tables say of a node after a capture or a pawn move: a value that
// ends the node, or a bound that a principal-variation node keeps searching
// within. `floor` and `ceiling` take that bound; the node's result stays
// inside them.
struct TablebaseLimit {
  bool ends = false;
  std::int32_t score = 0;
  std::uint8_t bound = BoundEmpty;
  // The infinite defaults make the final clamp in Search do nothing when no table value was found.
  std::int32_t floor = -InfiniteScore;
  std::int32_t ceiling = InfiniteScore;
};

TablebaseLimit ProbeTables(SearchState& s, const Board& board, int ply, int depth,
                           std::int32_t alpha, std::int32_t beta, bool pvNode) {
  TablebaseLimit limit;
  const TablebaseNodeValue value = ProbeSearchNode(
      *s.limits.tablebases, s.limits.tablebaseSettings, board, depth, ply, s.tablebaseHits);
  if (!value.found) return limit;
  limit.score = value.score;
  limit.bound = value.bound == TablebaseBound::Exact   ? BoundExact
                : value.bound == TablebaseBound::Lower ? BoundLower
                                                       : BoundUpper;
  // Outside the principal variation any value found ends the node; inside it, a bound does so only
  // if it settles the window.
  limit.ends = limit.bound == BoundExact || (limit.bound == BoundLower && value.score >= beta) ||
               (limit.bound == BoundUpper && value.score <= alpha) || !pvNode;
  if (limit.bound == BoundLower) limit.floor = value.score;
  if (limit.bound == BoundUpper) limit.ceiling = value.score;
  return limit;
}

// Null move: passing the turn still fails high. Not after another null
// move, and only for a side with pieces, where zugzwang is rare.
bool NullMoveFailsHigh(SearchState& s, const Board& board, PositionKey key, int ply, int depth,
                       std::int32_t eval, std::int32_t beta, bool cutNode) {
  // With depth 12 and eval 450 above beta, the margin is 2 and the reduction 4 + 2 + 2 = 8,
  // leaving a depth of 4.
  const int margin = (eval - beta) / 200;
  const int reduction = 4 + depth / 6 + (margin < 3 ? margin : 3);
  Board child = board;
  PositionKey childKey = key;
  MakeNullMove(child, childKey);
  PlyFrame& frame = Frame(s, ply);
  // A zero move tells the child that the turn was passed, which bars a second null move in a row;
  // the null row keeps its replies out of the counter and continuation tables.
  frame.move = 0;
  frame.continuation = nullptr;
  const int childDepth = depth - reduction;
  const std::int32_t score =
      childDepth <= 0 ? -Quiesce(s, child, childKey, ply + 1, -beta, 1 - beta)
                      : -Search(s, child, childKey, ply + 1, childDepth, -beta, 1 - beta, !cutNode);
  return !Stopped(s) && score >= beta;
}

struct NodeFacts {
  bool pvNode;
  bool inCheck;
  bool improving;
  std::int32_t eval;  // the static evaluation, corrected by the table's bound
};

// Compares with the same side's evaluation two plies ago, or four if it was in check then. With
// neither to go by, the node counts as improving, which prunes less.
bool Improving(SearchState& s, int ply, std::int32_t staticEval) {
  if (staticEval == NoEvaluation) return false;
  const std::int32_t before = Frame(s, ply - 2).staticEval;
  if (before != NoEvaluation) return staticEval > before;
  const std::int32_t earlier = ply >= 4 ? Frame(s, ply - 4).staticEval : NoEvaluation;
  return earlier == NoEvaluation || staticEval > earlier;
}

void ShowCurrentMove(const SearchState& s, Move move, int number) {
  constexpr std::uint64_t ShowAfterUs = 1000000;
  if (s.reporter == nullptr || s.reporter->currentMove == nullptr) return;
  if (MonotonicUs() - s.startUs < ShowAfterUs) return;
  s.reporter->currentMove(s.iterationDepth, move, number);
}

// The singular test: every move but the table's fails low against a bound
// a little below its score, so that move alone holds the node.
int SingularExtension(SearchState& s, const Board& board, PositionKey key, int ply, int depth,
                      std::int32_t tableScore, Move move, std::int32_t beta, bool cutNode,
                      bool& cutOff) {
  // At depth 10 with a table score of 40 the bound is 20, tested at depth 4 with the window (19,
  // 20).
  const std::int32_t singularBeta = tableScore - 2 * depth;
  PlyFrame& frame = Frame(s, ply);
  // The test searches this same ply, so the frame is how it learns which move to leave out. The
  // field is cleared before the stop check, or a stopped search would leave it set.
  frame.excluded = move;
  const std::int32_t score =
      Search(s, board, key, ply, (depth - 1) / 2, singularBeta - 1, singularBeta, cutNode);
  frame.excluded = 0;
  if (Stopped(s)) return 0;
  if (score < singularBeta) return 1;
  // Another move holds beta as well: the node fails high without it.
  cutOff = singularBeta >= beta;
  return 0;
}

std::int32_t Search(SearchState& s, const Board& board, PositionKey key, int ply, int depth,
                    std::int32_t alpha, std::int32_t beta, bool cutNode) {
  // Comes before CountAndPoll because Quiesce counts the node itself.
  if (depth <= 0) return Quiesce(s, board, key, ply, alpha, beta);
  const bool root = ply == 0;
  if (CountAndPoll(s)) return 0;
  ClearPv(s, ply);
  if (ply > s.selectiveDepth) s.selectiveDepth = ply;
  NodeFacts node{};
  node.inCheck = SideToMoveInCheck(board) != 0;
  if (ply >= SelectiveMaxPly) return node.inCheck ? 0 : StaticEvaluation(s, board);
  // No score here lies beyond a mate at this ply or the next; the root's
  // infinite window becomes a finite one too.
  if (alpha < ply - MateScore) alpha = ply - MateScore;
  if (beta > MateScore - ply - 1) beta = MateScore - ply - 1;
  // An empty window means a shorter mate is already known elsewhere, so nothing below can matter.
  if (alpha >= beta) return alpha;
  node.pvNode = beta - alpha > 1;
  const std::int32_t alpha0 = alpha;
  PlyFrame& frame = Frame(s, ply);
  const Move excluded = frame.excluded;

  BucketHit hit{};
  // With a move excluded, the entry is passed over: its score covers that move too.
  const bool found = excluded == 0 && BucketProbe(*s.table, key, &hit);
  const std::int32_t tableScore = found ? FromTable(hit.score, ply) : 0;
  if (found && !node.pvNode && hit.depth >= depth && CutsOff(hit, tableScore, alpha, beta))
    return tableScore;

  TablebaseLimit tables;
  if (ply > 0 && excluded == 0 && s.limits.tablebases != nullptr) {
    tables = ProbeTables(s, board, ply, depth, alpha, beta, node.pvNode);
    if (tables.ends) {
      // Deeper than any search will reach it soon: the tables' word holds.
      constexpr int TablebaseDepth = 6;
      // Depth 10 is stored as 16; the cap keeps the sum within the eight bits of a stored depth.
      const int stored = depth + TablebaseDepth < 255 ? depth + TablebaseDepth : 255;
      Store(s, key, ply, stored, tables.score, tables.bound, 0, NoEvaluation);
      return tables.score;
    }
    // The floor is below beta here, since one that reached beta has ended the node. alpha0 keeps
    // the caller's alpha.
    if (tables.floor > alpha) alpha = tables.floor;
  }

  std::int32_t staticEval = NoEvaluation;
  if (!node.inCheck) {
    if (excluded != 0) {
      // The singular test runs on the same position, so the outer call's evaluation is reused, not
      // computed again.
      staticEval = frame.staticEval;
    } else {
      staticEval =
          found && hit.evaluation != NoEvaluation ? hit.evaluation : StaticEvaluation(s, board);
    }
  }
  frame.staticEval = staticEval;
  node.improving = !node.inCheck && Improving(s, ply, staticEval);
  node.eval = staticEval;
  if (found && !node.inCheck &&
      ((hit.bound == BoundLower && tableScore > staticEval) ||
       (hit.bound == BoundUpper && tableScore < staticEval))) {
    node.eval = tableScore;
  }
  // Killers at the next ply are shared by this node's children only, so those left by another
  // parent are dropped.
  Frame(s, ply + 1).killers[0] = Frame(s, ply + 1).killers[1] = 0;
  Frame(s, ply + 1).excluded = 0;

  const bool prunes = !node.pvNode && !node.inCheck && excluded == 0;
  // Zugzwang is likely for a side with pawns alone: no null move, no move pruning.
  const bool hasPieces = HasPieces(board);
  // Not where beta is a mate: the side to move looks for a way out of it.
  if (prunes && depth <= ReverseFutilityDepth && node.eval < MateBound && beta > -MateBound &&
      node.eval - ReverseFutilityMargin * (depth - (node.improving ? 1 : 0)) >= beta) {
    return node.eval;
  }
  if (prunes && depth >= NullMoveDepth && node.eval >= beta && staticEval >= beta &&
      Frame(s, ply - 1).move != 0 && beta > -MateBound && hasPieces &&
      NullMoveFailsHigh(s, board, key, ply, depth, node.eval, beta, cutNode)) {
    return beta;
  }
  // NullMoveFailsHigh returns false when stopped, so a stop has to be told apart from a plain
  // failure here.
  if (Stopped(s)) return 0;
  // Without a table move a node is likely new to the search: searched a
  // ply shallower, it fills the table for the next iteration.
  if (depth >= 4 && (!found || hit.move == 0) && (node.pvNode || cutNode)) --depth;

  MovePicker picker;
  std::uint16_t tableMove = found ? hit.move : 0;
  if (root && s.selective.rootFirst != 0) tableMove = TableMoveBits(s.selective.rootFirst);
  const PickHints hints = HintsFor(s, ply, tableMove);
  StartPicker(picker, board, s.selective.history, node.inCheck, false, hints);
  if (root) {
    KeepRootMoves(s.limits.rootMoves, picker.list);
    DropRootMoves(s.excludedRootMoves, picker.list);
  }
  const Colour side = SideToMove(board);

  // The moves tried before the best, which its cut-off tells against.
  constexpr int TriedKept = 64;
  Move quiets[TriedKept], noisy[TriedKept];
  int quietCount = 0, noisyCount = 0, moveCount = 0;
  std::int32_t best = -InfiniteScore;
  Move bestMove = 0;
  while (const Move move = NextMove(picker)) {
    // Skipped before counting, so that moveCount stays 0 when the excluded move is the only legal
    // one.
    if (move == excluded) continue;
    ++moveCount;
    if (root && s.showsCurrentMove) ShowCurrentMove(s, move, moveCount);
    const bool quiet = !IsNoisy(move);
    const std::int32_t history = quiet ? QuietScore(s.selective.history, side, hints, move) : 0;
    int reduction = Reduction(depth, moveCount);
    // best starts below -MateBound, so the first move is not pruned, and neither are later ones
    // until some move avoids a lost score. Without this a node could end with no real score.
    if (!root && best > -MateBound && hasPieces) {
      const int lmrDepth = depth - 1 - reduction > 0 ? depth - 1 - reduction : 0;
      // Quiet moves that give check stay: mates hide among them.
      const bool quietNoCheck = quiet && !GivesCheck(move);
      if (quiet && depth <= LateMovePruningDepth &&
          moveCount >= LateMoveCount(depth, node.improving)) {
        picker.skipQuiets = true;
      }
      // The depth left after reduction sets the margin: at depth 8 and move 10, lmrDepth is 8 - 1
      // - 2 = 5, so the evaluation has to be at least 90 + 400 = 490 below alpha.
      if (quietNoCheck && !node.inCheck && lmrDepth <= FutilityDepth &&
          node.eval + FutilityBase + FutilityPerPly * lmrDepth <= alpha) {
        picker.skipQuiets = true;
        continue;
      }
      if (quietNoCheck && depth <= HistoryPruningDepth && history < HistoryPruningMargin * depth) {
        continue;
      }
      if (depth <= SeePruningDepth &&
          !SeeAtLeast(
              board, move, quiet ? SeeQuietMargin * depth : SeeNoisyMargin * depth * depth)) {
        continue;
      }
      // Drops a quiet move still in hand once skipQuiets is set, including the one that reached
      // the late-move limit above, which does not continue by itself.
      if (picker.skipQuiets && quietNoCheck && move != picker.tableMove) continue;
    }

    int extension = 0;
    // Only a deep enough entry whose score is a floor or exact is worth testing, and never inside
    // another singular test. The ply limit, 20 in iteration 10, keeps extensions from lengthening
    // a line without end.
    if (!root && depth >= SingularDepth && move == picker.tableMove && excluded == 0 &&
        hit.depth >= depth - 3 && (hit.bound == BoundLower || hit.bound == BoundExact) &&
        tableScore > -MateBound && tableScore < MateBound && ply < 2 * s.iterationDepth) {
      bool cutOff = false;
      extension =
          SingularExtension(s, board, key, ply, depth, tableScore, move, beta, cutNode, cutOff);
      if (Stopped(s)) return 0;
      if (cutOff) return tableScore - 2 * depth;
    } else if (GivesCheck(move) && ply < 2 * s.iterationDepth) {
      extension = 1;
    }
    const int newDepth = depth - 1 + extension;

    ChildPosition child;
    EnterChild(s, board, key, move, ply, child);
    std::int32_t score = 0;
    if (IsDrawAfterMove(s.draws, s.line, child.board, child.key)) {
      // No search ran on the child to reset its row, so UpdatePv would otherwise append a stale
      // line to the drawing move.
      ClearPv(s, ply + 1);
    } else {
      const Board& next = child.board;
      bool fullSearch = !node.pvNode || moveCount > 1;
      // Late moves go through up to three searches: reduced with a null window, then at full depth
      // if that beats alpha, then with the open window in a principal-variation node if the score
      // falls inside it. Each step runs only when the cheaper one failed to dismiss the move.
      if (depth >= 3 && moveCount > (root ? 2 : 1) &&
          (quiet || picker.stage == PickStage::BadNoisy)) {
        int r = quiet ? reduction : reduction / 2;
        if (!node.pvNode) ++r;
        if (!node.improving) ++r;
        if (cutNode) ++r;
        if (quiet && (SameMove(move, hints.killers[0]) || SameMove(move, hints.killers[1]) ||
                      SameMove(move, hints.counter)))
          --r;
        // A quiet move at depth 8 with base reduction 2, raised by all three increments, has r = 5
        // and is searched at 7 - 5 = 2. A history of 12000 takes off 2, for a depth of 4.
        if (quiet) r -= history / 6000;
        if (node.inCheck || GivesCheck(move)) --r;
        int reduced = newDepth - (r > 0 ? r : 0);
        if (reduced < 1) reduced = 1;
        if (reduced > newDepth) reduced = newDepth;
        score = -Search(s, next, child.key, ply + 1, reduced, -alpha - 1, -alpha, true);
        fullSearch = score > alpha && reduced < newDepth;
      }
      if (fullSearch && !Stopped(s)) {
        score = -Search(s, next, child.key, ply + 1, newDepth, -alpha - 1, -alpha, !cutNode);
      }
      if (node.pvNode && (moveCount == 1 || (score > alpha && score < beta)) && !Stopped(s)) {
        score = -Search(s, next, child.key, ply + 1, newDepth, -beta, -alpha, false);
      }
    }
    // Comes before the stop check so that the line is popped on that path too.
    LeaveChild(s, child);
    if (Stopped(s)) return 0;

    if (score > best) {
      best = score;
      if (score > alpha) {
        bestMove = move;
        if (node.pvNode) UpdatePv(s, ply, move);
        if (score >= beta) break;
        alpha = score;
      }
    }
    // A move that raised alpha is not listed, so it escapes the penalty even if a later move cuts
    // off.
    if (move != bestMove) {
      if (quiet && quietCount < TriedKept) {
        quiets[quietCount++] = move;
      } else if (!quiet && noisyCount < TriedKept) {
        noisy[noisyCount++] = move;
      }
    }
  }

  if (moveCount == 0) {
    // With the only move excluded, failing low makes SingularExtension extend it.
    if (excluded != 0) return alpha;
    best = node.inCheck ? ply - MateScore : 0;
    if (root) s.rootScore = best;
    return best;
  }
  if (best >= beta && bestMove != 0) {
    if (!IsNoisy(bestMove)) {
      UpdateQuietHistories(s, ply, side, hints, bestMove, quiets, quietCount, depth);
    }
    UpdateCaptureHistories(s, side, bestMove, noisy, noisyCount, depth);
  }
  std::uint8_t bound = BoundOf(best, alpha0, beta);
  // The tables outrank the search: a result outside their limits is moved to the limit and stored
  // with the limit's kind of bound.
  if (best < tables.floor) {
    best = tables.floor;
    bound = BoundLower;
  } else if (best > tables.ceiling) {
    best = tables.ceiling;
    bound = BoundUpper;
  }
  if (root) s.rootScore = best;
  // A result that leaves out some moves does not speak for the whole position, so it stays out of
  // the table.
  if (excluded == 0 && !(root && s.excludedRootMoves.count > 0)) {
    Store(s, key, ply, depth, best, bound, bestMove, staticEval);
  }
  return best;
}

}  // namespace

std::int32_t SelectiveSearchRoot(SearchState& state, const Board& root, PositionKey key, int depth,
                                 std::int32_t alpha, std::int32_t beta, Move first) {
  PlyFrame& frame = Frame(state, 0);
  // Deeper frames have this field cleared by their parent node; ply 0 has none to do it.
  frame.excluded = 0;
  state.selective.rootFirst = first;
  return Search(state, root, key, 0, depth, alpha, beta, false);
}

void PrepareSelectiveSearch(SearchState& state, const TranspositionTable& table) {
  SelectiveScratch& scratch = state.selective;
  // Histories carry over from one search to the next and are cleared only on first use or when the
  // table's epoch has changed, while the frames are blanked on each call.
  if (!scratch.historyKept || scratch.tableEpoch != table.contentEpoch) {
    ClearHistory(scratch.history);
    scratch.historyKept = true;
    scratch.tableEpoch = table.contentEpoch;
  }
  for (PlyFrame& frame : scratch.frames) frame = PlyFrame{NoEvaluation, 0, nullptr, {0, 0}, 0};
}

}  // namespace quendle
