// The steps many pipe tests take with a running engine: start a search and
// wait until it is under way, stop it and wait for its "bestmove", quit and
// wait for the exit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {

// What Quit gives when the engine no longer takes input.
inline constexpr int QuitNotSent = -2;

// Sends the bytes, then waits for the first new line that starts with
// prefix: that line, or nothing when the bytes could not be sent or no such
// line came in time.
inline std::optional<std::string> SendAndWaitFor(EngineSession& engine, const std::string& bytes,
                                                 const std::string& prefix, int timeoutMs = 10000) {
  if (!engine.Send(bytes)) return std::nullopt;
  return engine.WaitForPrefix(prefix, timeoutMs);
}

// Sends "stop" and waits for the search's "bestmove" line.
inline std::optional<std::string> StopAndWaitForBestmove(EngineSession& engine,
                                                         int timeoutMs = 10000) {
  return SendAndWaitFor(engine, "stop\n", "bestmove ", timeoutMs);
}

// Sends "quit" and waits for the engine to end: its exit code as WaitForExit
// gives it, or QuitNotSent.
inline int Quit(EngineSession& engine, int timeoutMs = 10000) {
  if (!engine.SendLine("quit")) return QuitNotSent;
  return engine.WaitForExit(timeoutMs);
}

// Every new line, as the engine wrote it, up to and including the first that
// starts with prefix; when none comes in time, the lines seen and then
// NothingInTime.
inline const std::string NothingInTime = "<nothing more in time>";
inline std::vector<std::string> LinesUntil(EngineSession& engine, const std::string& prefix,
                                           int timeoutMs = 10000) {
  std::vector<std::string> seen;
  const auto found = engine.WaitForLine(
      [&](const std::string& line) {
        seen.push_back(line);
        return StartsWith(line, prefix);
      },
      timeoutMs);
  if (!found) seen.push_back(NothingInTime);
  return seen;
}

}  // namespace quendle::test
