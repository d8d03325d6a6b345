// What the Syzygy options ask of a search: a record of its own, so that
// the search's limits carry it without the prober's headers.
#pragma once

namespace quendle {

struct TablebaseSettings {
  int probeDepth = 1;  // SyzygyProbeDepth: the least depth left at which a search probes
  bool rule50 = true;  // Syzygy50MoveRule: cursed wins and blessed losses are draws
  int probeLimit = 7;  // SyzygyProbeLimit: the most pieces a probe is made with
};

}  // namespace quendle
