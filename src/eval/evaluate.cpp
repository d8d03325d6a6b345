// Placeholder until this module is written.
#include "eval/evaluate.h"

namespace quendle {

std::int32_t Evaluate(const Board&, int, int) { return 0; }
void EvaluateTerms(const Board&, EvalTerms* white, EvalTerms* black) { *white = {}; *black = {}; }
void PrintEvalReport(const EvalTerms&, const EvalTerms&) {}

}  // namespace quendle
