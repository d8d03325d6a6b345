/*
 * Zeroes the tables bytewise, which relies on History holding plain data.
 */
#include "search/history.h"

#include <cstring>

namespace quendle {

void ClearHistory(History& history) { std::memset(&history, 0, sizeof history); }

}  // namespace quendle
