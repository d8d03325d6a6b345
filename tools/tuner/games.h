// The tuner's data set: positions from fastchess games (PGN with the moves
// in UCI notation, "-pgnout notation=uci"), each with its game's result,
// kept where the position is quiet.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "board/board.h"

namespace quendle {

struct GameRecord {
  std::string startFen;  // empty for the standard start
  std::vector<std::string> moves;
  double whiteResult;  // 1, 0.5 or 0; negative for an unfinished game
};

// Every game of a PGN text, in order.
std::vector<GameRecord> ReadGames(std::istream& in);

// Quiet: not in check, and a quiescence search from it finds nothing the
// evaluation does not already see.
bool IsQuietPosition(const Board& board);

struct ExtractCounts {
  long games = 0;
  long positions = 0;  // every position of the games' moves
  long kept = 0;
};

// Writes "FEN;result;game" lines (the result for White, the game's number
// among the finished games) for the quiet positions of the games, from the
// `skipPlies`-th move of each game on; a game with a move that is not legal
// ends there.
ExtractCounts ExtractQuietPositions(const std::vector<GameRecord>& games, int skipPlies,
                                    std::ostream& out);

// A data set line back into a Board, White's result and the game's number;
// false for a line that is not one.
bool ReadDataLine(const std::string& line, Board* board, double* whiteResult, int* game);

}  // namespace quendle
