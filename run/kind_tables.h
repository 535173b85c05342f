// The start-up check of every table of kinds the game reads: the hive's kinds, the action table,
// the lab's upgrades and the flowers. A kind missing a piece in any of them stops the start,
// named with what it lacks, rather than showing up later as a thing that silently cannot merge,
// a lab card without a trait or a flower without a picture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One line per piece missing in the game's own tables; empty when every kind is complete.
[[nodiscard]] std::vector<std::string> KindTableProblems();

// Tells `problems` as start-up problems are told, on standard error and line by line in the
// start-up log through `log`, then stops the start-up with a std::logic_error. Nothing when
// there are none.
void StopOnKindProblems(const std::vector<std::string>& problems,
                        const std::function<void(std::string_view)>& log);

}  // namespace game
