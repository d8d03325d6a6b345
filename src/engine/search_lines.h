// The driver's side of a search's reports: the "info" lines of the
// engine's own protocol and those of standard UCI ("--strict": mate
// scores, seldepth, nps, hashfull, currmove).
#pragma once

#include "search/search_report.h"

namespace quendle {

extern const SearchReporter PlainLines;
extern const SearchReporter StandardUciLines;

}  // namespace quendle
