/*
 * Prints White's reported terms, then Black's, taking name and value by the same TermTable row so
 * that they stay matched.
 */
#include "eval/eval_report.h"

#include "io/output.h"

namespace quendle {

namespace {

constexpr int ReportedRows() {
  int rows = 0;
  for (const TermRow& term : TermTable) rows += term.reported ? 1 : 0;
  return rows;
}
// Adding or removing a reported row stops the build until this number is changed too.
static_assert(ReportedRows() == 24, "the report prints 24 lines for each colour");

void PrintColourBlock(const char* colour, const EvalTerms& terms) {
  for (std::size_t row = 0; row < TermCount; ++row) {
    if (!TermTable[row].reported) continue;
    PrintFormatted("%s %s: %d\n", colour, TermTable[row].name, terms[row]);
  }
}

}  // namespace

void PrintEvalReport(const EvalTerms& white, const EvalTerms& black) {
  PrintColourBlock("White", white);
  PrintColourBlock("Black", black);
}

}  // namespace quendle
