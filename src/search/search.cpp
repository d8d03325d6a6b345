// The main search: negamax principal variation search over Board copies,
// with the transposition table, null move, frontier futility, late move
// reductions, check and passed-pawn extensions, draw detection and
// mate-distance pruning.
#include "search/search.h"

#include "board/keys.h"
#include "board/make_move.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "platform/invariants.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search_rules.h"

namespace quendle {

namespace {

inline constexpr std::uint64_t PollInterval = 2048;  // nodes between input polls

inline constexpr std::int32_t ReverseFutilityMargin[3] = {0, 89, 179};
inline constexpr std::int32_t FutilityMargin[3] = {0, 139, 259};
inline constexpr int FutilityFirstSkipped[3] = {0, 2, 4};

struct NodeRules {
  bool inCheck;
  bool endgame;
  bool lateMoveReductions;
  bool futility;  // quiet moves from futilityFrom on are skipped
  int futilityFrom;
  bool checkExtension;
  bool development;  // root only: the development adjustment applies
};

// A node of the main search once its moves are ready to be searched.
struct Node {
  const Board& board;
  PositionKey key;
  int ply;
  int depth;
  std::int32_t alpha0, beta0;  // the window as given: the bound of the result
  std::int32_t a, b;           // the window as the table narrowed it
  NodeRules rules;
  // Evaluate(child, the node's side) for each move of the list, in its
  // order, when the ordering computed them; otherwise nullptr.
  const std::int32_t* evaluations;
};

std::uint8_t BoundOf(std::int32_t score, std::int32_t alpha0, std::int32_t beta0) {
  if (score <= alpha0) return BoundUpper;
  if (score < beta0) return BoundExact;
  return BoundLower;
}

// A table kept from search to search holds a mate as counted from the node
// that stored it; within one search, as the default protocol keeps it,
// counted from the root.
std::int32_t ScoreToTable(const SearchState& s, std::int32_t score, int p) {
  if (!s.rules.matesFromNode || !IsMateScore(score)) return score;
  return score > 0 ? score + p : score - p;
}

// A table kept from search to search knows nothing of the line that now
// reaches an entry's position: a node of the principal variation (the root
// among them) searches, so that the line shown, its repetitions and its
// mates are the search's own. Null-window nodes take the table's word.
bool TakesTableCutoff(const SearchState& s, std::int32_t alpha, std::int32_t beta) {
  return !s.rules.pvNodesSearch || beta - alpha <= 1;
}

std::int32_t ScoreFromTable(const SearchState& s, std::int32_t score, int p) {
  if (!s.rules.matesFromNode || !IsMateScore(score)) return score;
  return score > 0 ? score - p : score + p;
}

void StoreResult(SearchState& s, PositionKey key, int p, std::int32_t score, std::int32_t alpha0,
                 std::int32_t beta0, int depth, Move move) {
  if constexpr (InvariantChecks) {
    CheckInvariant(depth >= 0 && depth <= 255, "a depth the table holds");
  }
  // The root of a line that leaves better first moves out holds no result
  // for the position.
  if (p == 0 && s.excludedRootMoves.count > 0) return;
  TTStore(*s.table,
          key,
          static_cast<std::int16_t>(ScoreToTable(s, score, p)),
          BoundOf(score, alpha0, beta0),
          static_cast<std::uint8_t>(depth),
          move);
}

void UpdatePrincipalVariation(SearchState& s, int p, Move move) {
  if constexpr (InvariantChecks) {
    CheckInvariant(p >= 0 && p + 1 < PvRows, "the pv lengths of the ply and the next in the table");
  }
  PvSlot(s, p, p) = move;
  // A length never exceeds one past the deepest updating ply plus one, so
  // both rows stay inside the table.
  int end = s.pvLength[p + 1];
  if (end > PvRowLength + 1) end = PvRowLength + 1;
  for (int j = p + 1; j < end; ++j) PvSlot(s, p, j) = PvSlot(s, p + 1, j);
  s.pvLength[p] = s.pvLength[p + 1];
}

// Standard UCI's "info currmove", once the search has run for a second.
void ShowCurrentMove(const SearchState& s, Move move, int number) {
  constexpr std::uint64_t ShowAfterUs = 1000000;
  if (MonotonicUs() - s.startUs < ShowAfterUs) return;
  s.reporter->currentMove(s.iterationDepth, move, number);
}

// Only the plies of the iteration update the tables; the bound on the table
// size matters only for a depth limit beyond the engine's own.
bool UpdatesTables(const SearchState& s, int p) { return p <= s.iterationDepth && p < CountPlies; }

void CountQuietSuccess(MoveCounts& counts, int p, Move move) {
  if constexpr (InvariantChecks) CheckInvariant(p >= 0 && p < CountPlies, "a counted ply");
  if (IsQuiet(move)) ++counts[p][FromSquare(move)][ToSquare(move)];
}

// Null move at an inner node: true when passing the turn still fails high.
bool NullMoveCutsOff(SearchState& s, const Board& board, int depth, std::int32_t b, PositionKey key,
                     int p) {
  const int reduction = depth > 5 ? 3 : 2;
  Board copy = board;
  PositionKey nullKey = key;
  MakeNullMove(copy, nullKey);
  return -Search(s, copy, depth - 1 - reduction, -b, 1 - b, nullKey, p) >= b;
}

std::int32_t SearchChild(SearchState& s, const Board& child, PositionKey childKey, int index,
                         int newDepth, bool reducible, std::int32_t a, std::int32_t b, int p,
                         std::optional<std::int32_t> standPat) {
  if (newDepth < 0) newDepth = 0;
  if (index == 0) return -Search(s, child, newDepth, -b, -a, childKey, p, standPat);
  if (reducible) {
    const int reduced = newDepth - 1 > 0 ? newDepth - 1 : 0;
    const std::int32_t score = -Search(s, child, reduced, -a - 1, -a, childKey, p, standPat);
    if (score <= a) return score;
  }
  std::int32_t score = -Search(s, child, newDepth, -a - 1, -a, childKey, p, standPat);
  if (a < score && score < b) score = -Search(s, child, newDepth, -b, -a, childKey, p, standPat);
  return score;
}

std::int32_t SearchMove(SearchState& s, const Node& node, Move move, int index, int newDepth,
                        bool reducible, std::int32_t a, std::int32_t b) {
  Board child;
  PositionKey childKey = node.key;
  MakeMove(node.board, move, child, childKey);
  TTPrefetch(*s.table, childKey);
  if constexpr (InvariantChecks) {
    CheckInvariant(IsWellFormed(child), "a searched move leaves a well-formed board");
    CheckInvariant(childKey == ComputeKey(child), "the kept key is the board's key");
  }
  std::optional<std::int32_t> standPat;
  if (node.evaluations) standPat = StandPatOf(node.board, child, node.evaluations[index]);
  const bool pushed = s.line.count < GameHistorySize;
  if (pushed) HistoryPush(s.line, childKey);
  std::int32_t score;
  if (IsDrawAfterMove(s.draws, s.line, child, childKey)) {
    score = 0;
    // Standard UCI: the line of a draw ends with the move that makes it, not
    // with what another child left in the next row.
    if (s.rules.drawEndsLine && node.ply + 1 < PvRows) s.pvLength[node.ply + 1] = node.ply + 1;
  } else {
    score = SearchChild(s, child, childKey, index, newDepth, reducible, a, b, node.ply, standPat);
  }
  if (pushed) HistoryPop(s.line);
  return score;
}

std::int32_t SearchMoves(SearchState& s, const Node& node, const MoveList& list) {
  const NodeRules& rules = node.rules;
  const int depth = node.depth, p = node.ply;
  std::int32_t a = node.a;
  std::int32_t best = -InfiniteScore, bestRaw = -InfiniteScore;
  Move bestMove = 0;
  for (int i = 0; i < list.count; ++i) {
    if (Stopped(s)) return 0;
    const Move move = list.moves[i];
    if (p == 0 && s.showsCurrentMove) ShowCurrentMove(s, move, i + 1);
    const bool checkExtends = rules.checkExtension && GivesCheck(move);
    int newDepth;
    bool reducible;
    if (rules.endgame && IsPassedPawnPush(node.board, move)) {
      newDepth = depth + (checkExtends ? 1 : 0);
      reducible = false;
    } else {
      newDepth = depth - 1 + (checkExtends ? 1 : 0);
      if (rules.futility && i >= rules.futilityFrom && IsQuiet(move)) continue;
      reducible = rules.lateMoveReductions && i >= 3 && IsQuiet(move);
    }
    // The default protocol adds the adjustment to a score the window may
    // have bounded; standard UCI shifts the move's window by it, so that a
    // move that becomes the best has its exact score.
    const std::int32_t adjustment = rules.development ? DevelopmentAdjustment(node.board, move) : 0;
    const std::int32_t shift = s.rules.exactRootScores ? adjustment : 0;
    const std::int32_t raw =
        SearchMove(s, node, move, i, newDepth, reducible, a - shift, node.b - shift);
    // What the stop cut short is not a score.
    if (s.rules.discardsStopped && Stopped(s)) return 0;
    const std::int32_t score = raw + adjustment;
    if (score > best) {
      best = score;
      bestRaw = raw;
      bestMove = move;
    }
    if (best >= node.b) {
      if (UpdatesTables(s, p)) {
        CountQuietSuccess(s.cutoffCounts, p, move);
        UpdatePrincipalVariation(s, p, move);
      }
      break;
    }
    if (best > a) {
      a = best;
      if (UpdatesTables(s, p)) {
        CountQuietSuccess(s.alphaRaiseCounts, p, move);
        UpdatePrincipalVariation(s, p, move);
      }
    }
  }
  // Standard UCI's table holds the position's own score, which a later
  // search may meet away from the root.
  const std::int32_t stored = p == 0 && s.rules.exactRootScores ? bestRaw : best;
  StoreResult(s, node.key, p, stored, node.alpha0, node.beta0, depth, bestMove);
  if (p == 0) s.rootScore = bestRaw;
  return best;
}

// Moves to the front of the list, in its order, the moves that `moves`
// holds (or, with listed false, does not hold) and returns how many there
// are. When there are none, nothing is moved.
int GatherMoves(MoveList& list, const MoveList& moves, bool listed) {
  int kept = 0;
  for (int i = 0; i < list.count; ++i) {
    if ((FindMoveInList(moves, list.moves[i]) != 0) == listed) list.moves[kept++] = list.moves[i];
  }
  return kept;
}

}  // namespace

void DropRootMoves(const MoveList& excluded, MoveList& list) {
  list.count = GatherMoves(list, excluded, false);
}

void KeepRootMoves(const MoveList& rootMoves, MoveList& list) {
  const int kept = GatherMoves(list, rootMoves, true);
  if (kept > 0) list.count = kept;  // with none of them here, every move
}

std::int32_t Search(SearchState& s, const Board& board, int depth, std::int32_t alpha,
                    std::int32_t beta, PositionKey key, int parentPly,
                    std::optional<std::int32_t> standPat) {
  const int p = parentPly + 1;
  // Far inside the bound: a ply keeps the depth it was given only for a
  // check, whose reply then uses it up, or for a passed-pawn push, and the
  // pawns run out of those.
  if constexpr (InvariantChecks) {
    CheckInvariant(p >= 0 && p < LongestMate, "a ply that mate scores can tell");
  }
  if (Stopped(s)) return 0;
  // Plies beyond the table only arise through extensions; they never update
  // the principal variation, so their length needs no slot.
  if (p < PvRows) s.pvLength[p] = p + 1;
  if (p > s.selectiveDepth) s.selectiveDepth = p;
  CountNode(s);
  if (s.limits.nodeLimit != 0 && NodeLimitPassed(s)) {
    Stop(s);  // "go nodes": this node is one too many
    return 0;
  }
  const bool development = p == 0 && StillInInitialSetup(board);
  CheckTimeRegularly(s);
  if (s.nodes.load(std::memory_order_relaxed) % PollInterval == PollInterval - 1) {
    PollClockAndInput(s);
  }

  // Mate-distance window.
  if (alpha < p - MateScore) alpha = p - MateScore;
  if (beta > MaxMateScore - p) beta = MaxMateScore - p;
  if (alpha >= beta) return alpha;
  const std::int32_t alpha0 = alpha, beta0 = beta;
  std::int32_t a = alpha, b = beta;

  TTEntry entry;
  if (TTProbe(*s.table, key, &entry) && entry.depth >= depth &&
      TakesTableCutoff(s, alpha0, beta0)) {
    const std::int32_t score = ScoreFromTable(s, entry.score, p);
    if (entry.bound == BoundExact) return score;
    if (entry.bound == BoundLower) a = alpha0 > score ? alpha0 : score;
    if (entry.bound == BoundUpper) b = beta0 < score ? beta0 : score;
    if (a >= b) return score;
  }

  NodeRules rules{};
  rules.inCheck = SideToMoveInCheck(board) != 0;
  if (depth <= 0) {
    const std::int32_t q = Quiesce(s, board, rules.inCheck ? 6 : 4, a, b, standPat, p);
    if (s.rules.discardsStopped && Stopped(s)) return 0;
    StoreResult(s, key, p, q, alpha0, beta0, 0, 0);
    return q;
  }
  rules.endgame = depth >= 2 && TotalMaterial(board) <= EndgameMaterial;
  rules.development = development;

  std::int32_t e = 0;
  if (depth >= 3 && p > 0) {
    if (!rules.inCheck) {
      if (b <= MaxMateScore && HasPieces(board) && NullMoveCutsOff(s, board, depth, b, key, p)) {
        return b;
      }
      rules.lateMoveReductions = true;
    }
  } else if (p > 0 && !rules.inCheck && b <= MaxMateScore && HasPieces(board)) {
    e = standPat ? *standPat : EvaluateForSideToMove(board, s.rules.evaluation);
    if (e - ReverseFutilityMargin[depth] > b) return e;
    rules.futility = true;  // decided against the window once the moves are ordered
  }

  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  if (list.count == 0) {
    const std::int32_t score = rules.inCheck ? p - MateScore : 0;
    StoreResult(s, key, p, score, alpha0, beta0, depth, 0);
    if (p == 0) s.rootScore = score;
    return score;
  }
  // Standard UCI searches a single reply as any other move: its score and
  // line are shown, and the clock keeps the search short.
  if (p == 0 && list.count == 1 && !s.rules.searchesSingleReply) {
    s.singleReply = true;
    s.pv[0] = list.moves[0];
    StoreResult(s, key, p, 0, alpha0, beta0, depth, 0);
    return 0;
  }
  if (p == 0) {
    KeepRootMoves(s.limits.rootMoves, list);
    DropRootMoves(s.excludedRootMoves, list);
  }

  std::int32_t evaluations[MaxMoves];
  const bool evaluated = depth == 1;
  if (evaluated) {
    OrderByEvaluation(s, board, &list, evaluations);
  } else {
    OrderMoves(s, p, board, &list, key);
  }
  if (rules.futility) {
    rules.futility = e + FutilityMargin[depth] < a;
    rules.futilityFrom = FutilityFirstSkipped[depth];
  }
  rules.checkExtension = depth <= 3 && !rules.inCheck;
  const Node node{
      board, key, p, depth, alpha0, beta0, a, b, rules, evaluated ? evaluations : nullptr};
  return SearchMoves(s, node, list);
}

}  // namespace quendle
