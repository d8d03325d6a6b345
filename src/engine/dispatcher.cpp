#include "engine/dispatcher.h"

#include <cstring>

#include "board/board.h"
#include "board/keys.h"
#include "engine/diagnostics.h"
#include "engine/input.h"
#include "engine/limits.h"
#include "engine/output.h"
#include "engine/perft.h"
#include "engine/position.h"
#include "eval/evaluate.h"
#include "search/bench.h"
#include "search/think.h"
#include "search/tt.h"

namespace quendle {

namespace {

// Splits at blanks only: a tab stays part of its token.
struct Tokens {
  char text[MaxLineLength + 1];
  char* cursor;
};

void StartTokens(Tokens& tokens, const char* line) {
  std::strncpy(tokens.text, line, MaxLineLength);
  tokens.text[MaxLineLength] = '\0';
  tokens.cursor = tokens.text;
}

char* NextToken(Tokens& tokens) {
  char* p = tokens.cursor;
  while (*p == ' ') ++p;
  if (*p == '\0') {
    tokens.cursor = p;
    return nullptr;
  }
  char* start = p;
  while (*p != '\0' && *p != ' ') ++p;
  if (*p == ' ') *p++ = '\0';
  tokens.cursor = p;
  return start;
}

void Uci() {
  WriteLine("id name Quendle 1.0 \r");
  WriteLine("id author Ostrevan\r");
  WriteLine("uciok\r");
}

void UciNewGame() {
  TTClear();
  ResetCurrentKeyAndHistory();
}

void BoardScore() {
  const int score = Evaluate(CurrentBoard, static_cast<int>(CurrentBoard.whiteToMove), 1);
  PrintFormatted("boardscore: %d\n", score);
}

void Position(Tokens& tokens, const char* line) {
  const char* form = NextToken(tokens);
  if (form == nullptr) return;
  if (std::strcmp(form, "fen") == 0) {
    SetPositionFen(line);
  } else if (std::strcmp(form, "startpos") == 0) {
    SetPositionStart(line);
  }
}

void Go(const char* line) {
  const std::uint64_t start = NowMs();
  Limits = ParseGoLimits(line, CurrentBoard.whiteToMove != 0);
  const char* best = Think();
  PrintFormatted("bestmove %s\r\n", best);
  PrintFormatted("elapsed time: %llu ms\n", static_cast<unsigned long long>(NowMs() - start));
}

void BoardKey() {
  PrintFormatted("static  key: %llx\n", static_cast<unsigned long long>(CurrentKey));
  PrintFormatted("current key: %llx\n", static_cast<unsigned long long>(ComputeKey(CurrentBoard)));
}

void Bench() {
  const BenchResult result = RunBench();
  const std::uint64_t ms = result.milliseconds > 0 ? result.milliseconds : 1;
  PrintFormatted("%llu nodes %llu nps\n",
                 static_cast<unsigned long long>(result.nodes),
                 static_cast<unsigned long long>(result.nodes * 1000 / ms));
}

void Help() {
  WriteLine(
      "boardkey: Shows the current board zobrist hash value calculated in incremental and full "
      "methods");
  WriteLine("perft n: perft command inorder to debug move generator bugs");
  WriteLine("movlist: display the current move list (not sorted)");
  WriteLine("sortedmoves: display the sorted current move list by their assigned score");
  WriteLine("boardscore: display the current board evaluation info");
  WriteLine("cls: clear the screen");
  WriteLine("printboard: prints the current board on the screen");
  PrintFormatted("go: default search limit depth %d and max %d ms\n",
                 DefaultLimits.depthLimit,
                 DefaultLimits.moveTimeMs);
  PrintFormatted("go depth n: search exactly up to depth n (clamped to %d)\n", 12);
  WriteLine("go movetime n: search for at most n milliseconds");
  WriteLine("go depth n movetime m: stop at whichever limit is reached first");
}

}  // namespace

int DispatchCommand(const char* line) {
  static Tokens tokens;  // 16 KiB: kept off the stack
  StartTokens(tokens, line);
  const char* word = NextToken(tokens);
  if (word == nullptr) return 0;
  auto is = [word](const char* name) { return std::strcmp(word, name) == 0; };

  if (is("uci")) {
    Uci();
  } else if (is("isready")) {
    WriteLine("readyok\r");
  } else if (is("ucinewgame")) {
    UciNewGame();
  } else if (is("setoption")) {
    // The engine has no options.
  } else if (is("printboard")) {
    PrintBoard();
  } else if (is("boardscore")) {
    BoardScore();
  } else if (is("position")) {
    Position(tokens, line);
  } else if (is("go")) {
    Go(line);
  } else if (is("stop")) {
    StopFlag = 1;
  } else if (is("quit")) {
    return 1;
  } else if (is("boardkey")) {
    BoardKey();
  } else if (is("perft")) {
    PerftCommand(tokens.cursor);
  } else if (is("movlist")) {
    ListMoves();
  } else if (is("cls")) {
    ClearScreen();
  } else if (is("sortedmoves")) {
    ShowSortedMoves();
  } else if (is("help")) {
    Help();
  } else if (is("bench")) {
    Bench();
  }
  return 0;
}

}  // namespace quendle
