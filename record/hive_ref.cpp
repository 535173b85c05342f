/*
 * Copies a hive's name at construction and, on each Get, scans the loaded save game's hives for
 * it; without a save game or a match the result is null.
 */
#include "record/hive_ref.h"

#include "record/run_records.h"

namespace game {

HiveRef::HiveRef(const HiveData* hive) : name_(hive ? hive->Name : std::string()), set_(hive) {
}

HiveData* FindHive(std::string_view name) {
    SaveData* save = Records().SaveGame.get();
    if (!save)
        return nullptr;
    for (HiveData& hive : save->CurrentRunData.PruchasedHives)
        if (hive.Name == name)
            return &hive;
    return nullptr;
}

HiveData* HiveRef::Get() const {
    return set_ ? FindHive(name_) : nullptr;
}

}  // namespace game
