/*
 * Turns search reports into "info" lines on standard output. Two constant reporter tables at the
 * end hold the print functions, and the search side reaches them through those pointers. Both
 * iteration printers first have the moves spelled into a stack buffer, then print the whole line
 * in one formatted call, so no state outlives a report.
 */
#include "engine/search_lines.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "io/output.h"
#include "search/engine_limits.h"

namespace quendle {

namespace {

inline constexpr int PvTextSize = 1024;

// The moves' words, each followed by a blank but the one at `unspaced`; the
// text ends before a word that would not fit.
void BuildMovesText(const Move* moves, int count, int unspaced, char (&text)[PvTextSize]) {
  text[0] = '\0';
  std::size_t length = 0;
  for (int i = 0; i < count; ++i) {
    char word[8];
    MoveToText(moves[i], word);
    const std::size_t add = std::strlen(word);
    // The 2 reserves room for a blank and the terminator, even for the unspaced word. With
    // four-letter moves, 204 words fill 1020 bytes and the next is left out, since 1020 + 4 + 2
    // exceeds 1024.
    if (length + add + 2 > sizeof text) break;
    std::memcpy(text + length, word, add);
    length += add;
    if (i != unspaced) text[length++] = ' ';
    text[length] = '\0';
  }
}

// A pv cut short ends in a blank.
void PrintPlainIteration(const IterationReport& r) {
  char pvText[PvTextSize];
  // No index equals -1, so every word then keeps its blank.
  BuildMovesText(r.moves, r.moveCount, r.cutShort ? -1 : r.moveCount - 1, pvText);
  PrintFormatted("info depth %d time %d nodes %llu score cp %d pv %s\n",
                 r.depth,
                 r.elapsedMs,
                 static_cast<unsigned long long>(r.nodes),
                 r.score,
                 pvText);
}

void PrintStandardLine(const IterationReport& r) {
  char pvText[PvTextSize];
  BuildMovesText(r.moves, r.moveCount, r.moveCount - 1, pvText);
  // Multiplying first keeps the fraction: 1500 nodes in 2000 ms give 750, not 0. An elapsed time
  // of 0 counts as 1 ms, which avoids dividing by zero.
  const std::uint64_t nps =
      r.nodes * 1000 / static_cast<std::uint64_t>(r.elapsedMs > 0 ? r.elapsedMs : 1);
  // Stays empty unless shown; the text brings its own leading blank, so the format has none before
  // its %s.
  char wdlText[40] = "";
  if (r.showsWdl) {
    std::snprintf(wdlText, sizeof wdlText, " wdl %d %d %d", r.wdl.win, r.wdl.draw, r.wdl.loss);
  }
  char tbHitsText[32] = "";
  if (r.showsTbHits) {
    std::snprintf(
        tbHitsText, sizeof tbHitsText, " tbhits %llu", static_cast<unsigned long long>(r.tbHits));
  }
  PrintFormatted(
      "info depth %d seldepth %d multipv %d score %s %d%s nodes %llu nps %llu hashfull %d%s time "
      "%d pv %s\n",
      r.depth,
      r.selectiveDepth,
      r.line,
      r.mate ? "mate" : "cp",
      r.mate ? MateInMoves(r.score) : r.score,
      wdlText,
      static_cast<unsigned long long>(r.nodes),
      static_cast<unsigned long long>(nps),
      r.hashfull,
      tbHitsText,
      r.elapsedMs,
      pvText);
}

void PrintCurrentMove(int depth, Move move, int number) {
  char text[8];
  MoveToText(move, text);
  PrintFormatted("info depth %d currmove %s currmovenumber %d\n", depth, text, number);
}

void PrintUnsupported(const char* reason) {
  PrintFormatted("info string position not supported: %s\n", reason);
}

}  // namespace

// The null entry means no current-move lines here, so it must be tested before a call.
const SearchReporter PlainLines{PrintPlainIteration, nullptr, PrintUnsupported};
const SearchReporter StandardUciLines{PrintStandardLine, PrintCurrentMove, PrintUnsupported};

}  // namespace quendle
