#include "engine/dispatcher.h"

#include <cstring>
#include <string_view>

#include "board/keys.h"
#include "engine/bench.h"
#include "engine/diagnostics.h"
#include "engine/go_limits.h"
#include "engine/perft.h"
#include "engine/position.h"
#include "engine/search_lines.h"
#include "engine/uci_options.h"
#include "eval/evaluate.h"
#include "io/input.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/tablebase_root.h"
#include "search/think.h"
#include "search/worker_pool.h"

namespace quendle {

namespace {

void Uci(const Engine& engine) {
  // Standard UCI's name has no trailing blank: GUIs copy it into game records.
  WriteLine(engine.standardUci ? "id name Quendle 1.0\r" : "id name Quendle 1.0 \r");
  WriteLine("id author Ostrevan\r");
  if (engine.standardUci) PrintOptions();
  WriteLine("uciok\r");
}

// "--strict" takes the table's memory at the first command that needs the
// table, in the size the options ask for by then; false when the engine
// must end, no table ever having been had.
bool TableReady(Engine& engine) {
  if (!engine.standardUci || PrepareTable(engine.options, engine.table)) return true;
  engine.exitCode = 1;
  return false;
}

// Threads: the pool follows the option at once, so that no "go" waits for
// threads to start. A search is over before any command runs, so the
// helpers are idle whenever an option, the table or the game changes.
void SetStrictOption(Engine& engine, std::string_view line) {
  SetOption(engine.options, engine.table, engine.tablebases, line);
  const int helpers = engine.options.threads - 1;
  const int running = ResizePool(engine.pool, helpers);
  if (running == helpers) return;
  PrintFormatted("info string %d threads could not be started, running %d\n",
                 engine.options.threads,
                 running + 1);
  engine.options.threads = running + 1;
}

void UciNewGame(Engine& engine) {
  TTClear(engine.table);
  RestartHistory(engine.game);
}

void BoardScore(const Board& board) {
  const int score = Evaluate(board, static_cast<int>(board.whiteToMove), 1);
  PrintFormatted("boardscore: %d\n", score);
}

// The default protocol empties the table for a new position; standard UCI
// keeps it, since the game goes on from where it was.
void Position(Engine& engine, Tokens& tokens) {
  const std::string_view form = NextToken(tokens);
  const CastlingRules rules =
      engine.options.chess960 ? CastlingRules::Chess960 : CastlingRules::Standard;
  if (form == "fen") {
    SetPositionFen(engine.game, RestOfLine(tokens), rules);
  } else if (form == "startpos") {
    SetPositionStart(engine.game, RestOfLine(tokens), rules);
  } else {
    return;
  }
  if (!engine.standardUci) TTClear(engine.table);
}

// The driver's words for a move: "0000" for none.
struct MoveWord {
  char text[8];
};

MoveWord WordOf(Move move) {
  MoveWord word{"0000"};
  if (move != 0) MoveToText(move, word.text);
  return word;
}

void Go(Engine& engine, const char* line) {
  const std::uint64_t start = MonotonicMs();
  const SearchLimits limits = ParseGoLimits(line, engine.game.board.whiteToMove != 0);
  const SearchResult result =
      Think(engine.search, engine.table, engine.game, limits, DefaultSearchRules, &PlainLines);
  PrintFormatted("bestmove %s\r\n", WordOf(result.best).text);
  PrintFormatted("elapsed time: %llu ms\n", static_cast<unsigned long long>(MonotonicMs() - start));
}

// With tables for the root, the search looks only at the moves they keep
// (a win within the fifty-move rule, else never a draw given away), as if
// "searchmoves" had named them.
void KeepTablebaseMoves(const Engine& engine, SearchLimits& limits) {
  if (engine.tablebases.largest == 0) return;
  limits.tablebases = &engine.tablebases;
  limits.tablebaseSettings = TablebaseSettingsOf(engine.options);
  const Board& root = engine.game.board;
  MoveList moves = limits.rootMoves;
  if (moves.count == 0) {
    if (UnsupportedBoardReason(root, moves) != nullptr) return;
  }
  const RootTablebaseResult result =
      RankRootMoves(engine.tablebases, root, moves, TablebaseSettingsOf(engine.options));
  limits.rootTablebaseProbes = result.probes;
  if (result.ranked) limits.rootMoves = result.keep;
}

// Standard UCI: the reply the pv expects, and no "elapsed time" line.
void StrictGo(Engine& engine, const char* line) {
  SearchLimits limits = ParseStrictGoLimits(line, engine.game.board, engine.options.moveOverheadMs);
  KeepTablebaseMoves(engine, limits);
  limits.multiPv = engine.options.multiPv;
  limits.strengthElo = engine.options.limitStrength ? engine.options.uciElo : 0;
  limits.showWdl = engine.options.showWdl;
  const SearchResult result = Think(engine.search,
                                    engine.table,
                                    engine.game,
                                    limits,
                                    StrictSearchRules,
                                    &StandardUciLines,
                                    &engine.pool);
  if (result.ponder != 0) {
    PrintFormatted("bestmove %s ponder %s\n", WordOf(result.best).text, WordOf(result.ponder).text);
  } else {
    PrintFormatted("bestmove %s\n", WordOf(result.best).text);
  }
}

// Standard UCI: the bench's totals are signatures, so nothing queued behind
// a typed "bench" (a "quit", a "stop") may cut its searches short; what
// waits is read once both lines are out.
void RunTypedBench(Engine& engine) {
  if (engine.standardUci) HoldInput(true);
  RunBenchCommand(engine);
  HoldInput(false);
}

// Standard UCI commands that say nothing here: "ponderhit" outside a ponder
// search, and "debug" and "register", which the engine has no use for.
bool IsQuietUciCommand(std::string_view word) {
  return word == "ponderhit" || word == "debug" || word == "register";
}

void BoardKey(const Game& game) {
  PrintFormatted("static  key: %llx\n", static_cast<unsigned long long>(game.key));
  PrintFormatted("current key: %llx\n", static_cast<unsigned long long>(ComputeKey(game.board)));
}

// The default protocol's text stays as it has always read, though its 5.5 s
// cap holds for "go" as well; standard UCI's gives its own figures.
void Help(bool standardUci) {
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
                 standardUci ? DefaultMaxMoveTimeMs : DefaultLimits.moveTimeMs);
  PrintFormatted("go depth n: search exactly up to depth n (clamped to %d)\n",
                 standardUci ? MaxPly : DefaultMaxDepth);
  WriteLine("go movetime n: search for at most n milliseconds");
  WriteLine("go depth n movetime m: stop at whichever limit is reached first");
  if (!standardUci) return;
  WriteLine("go perft n: the same as perft n; stop ends either");
  WriteLine("d: prints the current board, its FEN and its key");
}

}  // namespace

bool DispatchCommand(Engine& engine, const char* line) {
  // Read in place, as far as the reader ever cuts a line.
  const std::string_view text(line, ::strnlen(line, MaxLineLength));
  Tokens tokens = TokensOf(text);
  const std::string_view word = NextToken(tokens);
  if (word.empty()) return false;
  auto is = [word](std::string_view name) { return word == name; };

  if (is("uci")) {
    Uci(engine);
  } else if (is("isready")) {
    if (!TableReady(engine)) return true;
    WriteLine("readyok\r");
  } else if (is("ucinewgame")) {
    if (!TableReady(engine)) return true;
    UciNewGame(engine);
  } else if (is("setoption")) {
    // Without --strict the engine has no options.
    if (engine.standardUci) SetStrictOption(engine, text);
  } else if (is("printboard")) {
    PrintBoard(engine.game.board);
  } else if (is("boardscore")) {
    BoardScore(engine.game.board);
  } else if (is("position")) {
    Position(engine, tokens);
  } else if (is("go")) {
    // Standard UCI users know "go perft N" from other engines.
    if (engine.standardUci && PeekToken(tokens) == "perft") {
      NextToken(tokens);
      PerftCommand(engine.game.board, RestOfLine(tokens), PerftInput::Watched);
      return false;
    }
    if (!TableReady(engine)) return true;
    if (engine.standardUci) {
      StrictGo(engine, line);
    } else {
      Go(engine, line);
    }
  } else if (is("stop")) {
    // Outside a search there is nothing to stop.
  } else if (is("quit")) {
    return true;
  } else if (is("boardkey")) {
    BoardKey(engine.game);
  } else if (is("perft")) {
    PerftCommand(engine.game.board,
                 RestOfLine(tokens),
                 engine.standardUci ? PerftInput::Watched : PerftInput::Ignored);
  } else if (is("movlist")) {
    ListMoves(engine.game.board);
  } else if (is("cls")) {
    ClearTerminalScreen();
  } else if (is("sortedmoves")) {
    ShowSortedMoves(engine.game.board, engine.search);
  } else if (is("help")) {
    Help(engine.standardUci);
  } else if (is("bench")) {
    RunTypedBench(engine);
  } else if (engine.standardUci && is("d")) {
    ShowPosition(engine.game);
  } else if (engine.standardUci && !IsQuietUciCommand(word)) {
    PrintFormatted(
        "info string unknown command: %.*s\n", static_cast<int>(word.size()), word.data());
  }
  return false;
}

}  // namespace quendle
