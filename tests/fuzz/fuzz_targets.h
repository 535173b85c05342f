// The texts the game reads from storage, as fuzz targets: the stored save game, a hive's record
// and the cloud's copy of the save game. Each takes any bytes and returns 0; it throws
// BrokenPromise when the game breaks one of its promises about them (any other exception is a fault
// of the game too). Crashes and sanitizer reports are left to the sanitizers. Shared by the
// libFuzzer programs, the mutation driver and the corpus test; in the programs an exception ends
// the run as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fuzzing {

class BrokenPromise : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Reads the bytes as a stored CombwrightSaveData text. A text the loader takes must write out
// and read back to the very same text.
int SaveTextTarget(const uint8_t* data, size_t size);

// Reads the bytes as a HiveProgress record and opens it as the save game's hive, on a fixed
// clock, the way the hive scene does. A record CheckSnapshot refuses must send the player back
// to the main menu with the record untouched; an accepted one must open, run, and leave a
// record that opens again.
int HiveRecordTarget(const uint8_t* data, size_t size);

// Takes the bytes as the cloud saved game's text (committed) and starts the game twice, signed
// in, beside a good local save game and its previous version. A cloud text that is a save game
// (the reader takes it, and its PlayerData and CurrentRunData are objects with something in
// them) must be loaded; any other must leave the local save loaded and be kept aside byte for
// byte, once over both starts, with the player told. The local save and its previous version
// must come out of both starts untouched.
int CloudCopyTarget(const uint8_t* data, size_t size);

// How far the inputs got, over the process: refused by the reader, refused by the game's check
// (hive records; cloud copies that read but are no save game), taken.
struct Tally {
    long unreadable = 0;
    long refused = 0;
    long taken = 0;
};
[[nodiscard]] const Tally& Counts();

// The target of that name ("save_text", "hive_record", "cloud_copy"), or null.
using Target = int (*)(const uint8_t*, size_t);
[[nodiscard]] Target FindTarget(const std::string& name);

}  // namespace fuzzing
