// The developer's view of the evaluation: both colours' terms, one per line.
#pragma once

#include "eval/eval_terms.h"

namespace quendle {

// The 48 report lines: the reported rows of White's record, then Black's,
// each "<Colour> <name>: <value>\n".
void PrintEvalReport(const EvalTerms& white, const EvalTerms& black);

}  // namespace quendle
