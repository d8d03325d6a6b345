// Self-play over pipes at a fast clock: two engine processes play whole
// games, refereed by the engine's own move generator. Every move must be
// legal, every answer must come within the clock, and every "info" line's
// pv must be a legal line that stops at its first repetition.
//
// The short matches run with the suite; the long ones are opt-in:
//   make selfplay        (twenty games at 5 s + 50 ms)
//   make selfplay-fast   (two hundred games at 1 s + 10 ms)
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

struct Clock {
  int initialMs;
  int incrementMs;
};

struct GameResult {
  std::string opening;
  std::string moves;
  std::string ending;  // how the game ended
  std::string fault;   // empty when nothing went wrong
  int plies = 0;
  int leastLeftMs = 0;  // the least either engine had left on its clock
};

// The generator keeps one working state per process: the games' threads
// take turns with it.
std::mutex RefereeLock;

// The generated word for the text, or 0 when it names no legal move.
Move LegalMoveFromText(const Board& board, const std::string& text) {
  const std::lock_guard<std::mutex> lock(RefereeLock);
  const MoveList list = LegalMoves(board);
  char buffer[8];
  for (int i = 0; i < list.count; ++i) {
    MoveToText(list.moves[i], buffer);
    if (text == buffer) return list.moves[i];
  }
  return 0;
}

int LegalMoveCount(const Board& board) {
  const std::lock_guard<std::mutex> lock(RefereeLock);
  return LegalMoves(board).count;
}

bool OnlyKings(const Board& b) { return (Occupied(b) & ~(b.whiteKing | b.blackKing)) == 0; }

class Game {
 public:
  Game(const std::string& opening, Clock clock) : clock_(clock) {
    result_.opening = opening;
    board_ = StartPosition;
    key_ = ComputeKey(board_);
    keys_.push_back(key_);
    std::istringstream in(opening);
    std::string move;
    while (in >> move) Play(move);
  }

  GameResult PlayOut(int maxPlies) {
    EngineSession white, black;
    if (!Prepare(white) || !Prepare(black)) return Fail("engine did not start");
    int timeLeft[2] = {clock_.initialMs, clock_.initialMs};
    result_.leastLeftMs = clock_.initialMs;
    while (result_.fault.empty() && result_.ending.empty()) {
      if (Ended(maxPlies)) break;
      const int side = board_.whiteToMove ? 0 : 1;
      EngineSession& engine = side == 0 ? white : black;
      std::ostringstream go;
      go << "go wtime " << timeLeft[0] << " btime " << timeLeft[1] << " winc " << clock_.incrementMs
         << " binc " << clock_.incrementMs;
      engine.SendLine("position startpos moves" + played_);
      const std::size_t outputBefore = engine.out().size();
      const auto start = std::chrono::steady_clock::now();
      engine.SendLine(go.str());
      const auto answer = engine.WaitForPrefix("bestmove ", timeLeft[side] + 5000);
      const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
      if (!answer) return Fail("no bestmove");
      timeLeft[side] -= static_cast<int>(used);
      if (timeLeft[side] < 0) return Fail("lost on time (" + std::to_string(used) + " ms)");
      if (timeLeft[side] < result_.leastLeftMs) result_.leastLeftMs = timeLeft[side];
      timeLeft[side] += clock_.incrementMs;
      const std::string pvFault = CheckPvLines(engine.out().substr(outputBefore));
      if (!pvFault.empty()) return Fail(pvFault);
      std::string text = answer->substr(9);
      while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
      if (!Play(text)) return Fail("illegal move " + text);
    }
    white.SendLine("quit");
    black.SendLine("quit");
    if (white.WaitForExit(10000) != 0 || black.WaitForExit(10000) != 0) {
      return Fail("engine did not exit cleanly");
    }
    return result_;
  }

 private:
  static bool Prepare(EngineSession& engine) {
    engine.SendLine("uci");
    engine.SendLine("ucinewgame");
    engine.SendLine("isready");
    return engine.WaitForPrefix("readyok", 10000).has_value();
  }

  // Every pv of the search's "info" lines: legal from the current position,
  // and no move after one that repeats a position for the third time.
  std::string CheckPvLines(const std::string& output) const {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
      const std::size_t at = line.find(" pv ");
      if (line.rfind("info depth ", 0) != 0 || at == std::string::npos) continue;
      Board board = board_;
      PositionKey key = key_;
      std::vector<PositionKey> keys = keys_;
      std::istringstream moves(line.substr(at + 4));
      std::string text;
      bool drawn = false;
      while (moves >> text) {
        if (drawn) return "pv continues after a repetition: " + line;
        const Move move = LegalMoveFromText(board, text);
        if (move == 0) return "illegal pv move " + text + ": " + line;
        MakeMove(board, move, key);
        keys.push_back(key);
        int seen = 0;
        for (PositionKey k : keys) seen += k == key ? 1 : 0;
        drawn = seen >= 3;
      }
    }
    return "";
  }

  bool Play(const std::string& text) {
    const Move move = LegalMoveFromText(board_, text);
    if (move == 0) return false;
    MakeMove(board_, move, key_);
    keys_.push_back(key_);
    played_ += " " + text;
    ++result_.plies;
    return true;
  }

  bool Ended(int maxPlies) {
    int seen = 0;
    for (PositionKey k : keys_) seen += k == key_ ? 1 : 0;
    if (LegalMoveCount(board_) == 0) {
      result_.ending = "mate or stalemate";
    } else if (seen >= 3) {
      result_.ending = "repetition";
    } else if (board_.fiftyMoveCounter >= 100) {
      result_.ending = "fifty moves";
    } else if (OnlyKings(board_)) {
      result_.ending = "bare kings";
    } else if (result_.plies >= maxPlies) {
      result_.ending = "ply limit";
    }
    return !result_.ending.empty();
  }

  GameResult Fail(const std::string& why) {
    result_.fault = why;
    result_.moves = played_;
    return result_;
  }

  Clock clock_;
  Board board_{};
  PositionKey key_ = 0;
  std::vector<PositionKey> keys_;
  std::string played_;
  GameResult result_;
};

const char* const Openings[] = {
    "e2e4 e7e5", "d2d4 d7d5", "c2c4 e7e5", "g1f3 d7d5", "e2e4 c7c5", "d2d4 g8f6", "e2e4 e7e6",
    "e2e4 c7c6", "b2b3 e7e5", "f2f4 d7d5", "e2e4 d7d6", "d2d4 f7f5", "c2c4 c7c5", "g2g3 d7d5",
    "e2e4 g8f6", "d2d4 e7e6", "b1c3 d7d5", "e2e3 e7e5", "a2a3 e7e5", "h2h3 d7d5",
};

void PlayMatch(int games, int parallel, Clock clock, int maxPlies) {
  InitAttackTables();
  std::vector<GameResult> results(static_cast<std::size_t>(games));
  for (int first = 0; first < games; first += parallel) {
    std::vector<std::thread> threads;
    for (int g = first; g < games && g < first + parallel; ++g) {
      threads.emplace_back([&results, g, clock, maxPlies]() {
        Game game(Openings[g % 20], clock);
        results[static_cast<std::size_t>(g)] = game.PlayOut(maxPlies);
      });
    }
    for (std::thread& t : threads) t.join();
  }
  int leastLeftMs = clock.initialMs;
  for (const GameResult& r : results) {
    EXPECT_EQ(r.fault, "") << "opening " << r.opening << ", after" << r.moves;
    if (r.fault.empty() && r.leastLeftMs < leastLeftMs) leastLeftMs = r.leastLeftMs;
    std::printf("game %-10s %3d plies, %s, least left %d ms%s\n",
                r.opening.c_str(),
                r.plies,
                r.ending.c_str(),
                r.leastLeftMs,
                r.fault.empty() ? "" : (" FAULT: " + r.fault).c_str());
  }
  std::printf("%d games at %d ms + %d ms: least time left on any clock %d ms\n",
              games,
              clock.initialMs,
              clock.incrementMs,
              leastLeftMs);
}

TEST(SelfPlay, ShortMatchPlaysLegallyWithinTheClock) { PlayMatch(2, 2, Clock{1500, 20}, 80); }

// One second and 10 ms a move: the engine's own overhead must fit the
// increment, move after move. Two hundred plies bring the clocks down to
// where the budget is about the increment.
TEST(SelfPlay, FastClockGamesEndWithoutATimeLoss) { PlayMatch(2, 2, Clock{1000, 10}, 200); }

TEST(SelfPlay, DISABLED_TwentyGameMatch) { PlayMatch(20, 10, Clock{5000, 50}, 300); }

TEST(SelfPlay, DISABLED_TwoHundredFastGames) { PlayMatch(200, 4, Clock{1000, 10}, 300); }

}  // namespace
}  // namespace quendle::test
