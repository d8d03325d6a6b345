/*
 * Turns PGN text into lines of labelled quiet positions and reads such lines back. ReadGames
 * gathers tags and move words into GameRecords; ExtractQuietPositions replays each finished one on
 * a Board and writes the positions that IsQuietPosition accepts. ReadDataLine takes the same
 * "FEN;result;game" form apart, so the writer and the reader must change together.
 */
#include "games.h"

#include <memory>
#include <sstream>

#include "board/fen.h"
#include "board/make_move.h"
#include "eval/endgame_scale.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "search/engine_limits.h"
#include "search/quiesce.h"
#include "search/search_state.h"
#include "texel.h"

namespace quendle {

namespace {

double ResultOf(const std::string& text) {
  if (text == "1-0") return 1.0;
  if (text == "0-1") return 0.0;
  if (text == "1/2-1/2") return 0.5;
  // "*" and unknown results become negative, which marks the game unfinished and keeps it out of
  // the extraction.
  return -1.0;
}

// The value of a tag line such as [FEN "..."].
std::string TagValue(const std::string& line) {
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  if (open == std::string::npos || close <= open) return "";
  return line.substr(open + 1, close - open - 1);
}

// Tells UCI moves such as e2e4 or e7e8q from "12." and "1-0" by length and first square only;
// FindLegalMove judges the rest during the replay.
bool IsMoveWord(const std::string& word) {
  return word.size() >= 4 && word.size() <= 5 && word[0] >= 'a' && word[0] <= 'h' &&
         word[1] >= '1' && word[1] <= '8';
}

// The words of the move text, comments and move numbers left out.
void ReadMoveText(const std::string& text, GameRecord& game) {
  int depth = 0;
  std::string word;
  auto flush = [&]() {
    if (IsMoveWord(word)) game.moves.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    if (c == '{') {
      flush();
      ++depth;
    } else if (c == '}') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        flush();
      } else {
        word += c;
      }
    }
  }
  flush();
}

}  // namespace

std::vector<GameRecord> ReadGames(std::istream& in) {
  std::vector<GameRecord> games;
  GameRecord game{"", {}, -1.0};
  std::string moveText;
  bool inMoves = false;
  auto finish = [&]() {
    ReadMoveText(moveText, game);
    if (!game.moves.empty() || game.whiteResult >= 0) games.push_back(game);
    game = GameRecord{"", {}, -1.0};
    moveText.clear();
    inMoves = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    // The blank line of a CRLF file would otherwise count as move text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // A tag after move text belongs to the next game, so the one gathered so far is closed
      // first.
      if (inMoves) finish();
      if (line.rfind("[FEN ", 0) == 0) game.startFen = TagValue(line);
      if (line.rfind("[Result ", 0) == 0) game.whiteResult = ResultOf(TagValue(line));
    } else if (!line.empty()) {
      inMoves = true;
      moveText += line + "\n";
    }
  }
  if (inMoves || !game.moves.empty()) finish();
  return games;
}

bool IsQuietPosition(const Board& board) {
  if (SideToMoveInCheck(board)) return false;
  // One silent state for every call: no clock, no input, no table.
  static const std::unique_ptr<SearchState> state = [] {
    auto s = std::make_unique<SearchState>();
    s->pollsInput = false;
    s->limits.timeLimitActive = false;
    s->rules.evaluation = EvalSet::Strict;
    return s;
  }();
  const std::int32_t standPat = EvaluateStrict(board);
  // The window is open from -MateScore to MateScore, so the search returns a score and not just a
  // bound. Equality means nothing improved on standing pat.
  return Quiesce(*state, board, 4, -MateScore, MateScore) == standPat;
}

ExtractCounts ExtractQuietPositions(const std::vector<GameRecord>& games, int skipPlies,
                                    std::ostream& out) {
  ExtractCounts counts;
  for (const GameRecord& game : games) {
    if (game.whiteResult < 0) continue;
    // Counted before the board check, so a game with an unsupported start still uses up a number.
    ++counts.games;
    Board board = game.startFen.empty() ? StartPosition : ParseFen(game.startFen);
    if (UnsupportedBoardReason(board) != nullptr) continue;
    int ply = 0;
    for (const std::string& text : game.moves) {
      const Move move = FindLegalMove(board, TextToMove(text));
      if (move == 0) break;
      MakeMoveNoKey(board, move);
      ++ply;
      ++counts.positions;
      // With skipPlies 8 the first candidate is the position after the eighth move; the start
      // position itself is never written.
      if (ply < skipPlies || IsDeadDraw(board) || !IsQuietPosition(board)) continue;
      out << BoardToFen(board) << ";" << game.whiteResult << ";" << counts.games - 1 << "\n";
      ++counts.kept;
    }
  }
  return counts;
}

bool ReadDataLine(const std::string& line, Board* board, double* whiteResult, int* game) {
  const std::size_t first = line.find(';');
  // npos + 1 would wrap to 0, so npos is passed on as it is and finds nothing.
  const std::size_t second = line.find(';', first == std::string::npos ? first : first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  if (!ReadFen(line.substr(0, first), *board)) return false;
  // "0.5;12" becomes "0.5 12" for one stream. The outputs are written before their ranges are
  // checked, so they mean nothing after false.
  std::istringstream fields(line.substr(first + 1, second - first - 1) + " " +
                            line.substr(second + 1));
  return static_cast<bool>(fields >> *whiteResult >> *game) && *whiteResult >= 0 &&
         *whiteResult <= 1 && *game >= 0;
}

}  // namespace quendle
