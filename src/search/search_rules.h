// The small position tests the main search's rules are made of.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/keys.h"
#include "board/material.h"
#include "eval/weight_set.h"

namespace quendle {

// Total material of both sides (TotalMaterial) at or below this is an endgame.
inline constexpr std::int32_t EndgameMaterial = 2600;

// The side to move has a knight, bishop, rook or queen.
bool HasPieces(const Board& board);
// The side to move still stands in its initial set-up: every listed piece on
// its initial square, both castling rights, d- and e-pawns unmoved.
bool StillInInitialSetup(const Board& board);
// What the root adds to a move's score while the side to move still stands
// in its initial set-up: knight moves lose, d- and e-pawn advances gain.
std::int32_t DevelopmentAdjustment(const Board& board, Move move);
// How a line's draws are told, from where the search's root stands on it.
// The default protocol's rules: a position there three times (the game's
// positions included), or a fifty-move counter of exactly 50. Standard
// UCI's, as the game's rules and current engines have them: a position
// that stood on the line before, after the root, or twice before in all,
// and a counter that has reached 100 unless the side to move is mated.
struct DrawRules {
  bool standard = false;
  // The line's positions from this index on come after the root.
  std::int32_t firstAfterRoot = 0;
};

// The rules a search runs by, set once by its caller: the default
// protocol's (all false) or those of standard UCI ("--strict", all true).
// Each names one difference, wherever in the search it applies.
struct SearchRules {
  // The table is kept from search to search ("ucinewgame" and "Clear Hash"
  // empty it); the default protocol starts every search from an empty one.
  bool keepsTable = false;
  // Mates go into the table counted from the node that stores them, not
  // from the root, since a later search meets them at another ply.
  bool matesFromNode = false;
  // What a stop cuts short is written nowhere: no table entry, principal
  // variation or count comes from a score the stop produced.
  bool discardsStopped = false;
  // A node of the principal variation (the root among them) takes no
  // cut-off from the table, so that the line shown is the search's own.
  bool pvNodesSearch = false;
  // A mate in the quiescence search counts its ply, as the main search's do.
  bool quiescenceMatesByPly = false;
  // The root's development adjustment shifts the move's window, so that a
  // move that becomes the best has its exact score, and the root stores the
  // position's own score.
  bool exactRootScores = false;
  // A single legal reply is searched as any other move.
  bool searchesSingleReply = false;
  // The line of a draw ends with the move that makes it.
  bool drawEndsLine = false;
  // The game's draw rules (DrawRules::standard).
  bool standardDraws = false;
  // Iterations of MultiPV lines completed from the table, the time
  // manager's optimum and the info lines of standard UCI.
  bool standardIterations = false;
  // The selective search (selective_search.h) on the bucketed table, with
  // aspiration windows and a time use that follows the best move's
  // stability, in place of the plain search.
  bool selectiveSearch = false;
  // The evaluation the search scores with: --strict's own weights, tempo
  // and endgame knowledge, or the one "boardscore" reports.
  EvalSet evaluation = EvalSet::Specified;
};

inline constexpr SearchRules DefaultSearchRules{};
inline constexpr SearchRules StrictSearchRules{
    true, true, true, true, true, true, true, true, true, true, true, EvalSet::Strict};

// True when the search scores the move that led to child as a draw without
// searching it; the child's key is already pushed onto the line.
bool IsDrawAfterMove(const DrawRules& rules, const GameHistory& line, const Board& child,
                     PositionKey childKey);
// A pawn push to the sixth rank or beyond (seen from the mover) with no
// enemy pawn ahead of it on its own or a neighbouring file.
bool IsPassedPawnPush(const Board& board, Move move);

}  // namespace quendle
