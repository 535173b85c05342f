#!/usr/bin/env bash
# Two data folders sharing one cloud folder are two devices of one player. Progress made on one
# appears on the other at its next start; progress that one device's store replaces on the other
# is kept and told there. Then both play at once, each storing its save game
# through the cloud again and again: no database error, no crash, and what the cloud holds at the
# end is one of the two devices' save games, with no conflict left unsettled.
set -eu
bin=$1 out=$2
rm -rf "$out" && mkdir -p "$out/cloud"

save() {  # FOLDER HARVESTED HONEY
    mkdir -p "$1"
    printf '{"PlayerData":{"TotalHoneyHarvested":%s},"CurrentRunData":{"CurrentHoney":%s},"FeatureProgress":{"ShowHives":true},"TutorialProgress":{"FirstHoneyHarvest":true}}' \
        "$2" "$3" >"$1/CombwrightSaveData.txt"
}
play() {  # NAME SCRIPT [OPTIONS]
    local name=$1 script=$2
    shift 2
    (cd "$out" && SDL_AUDIODRIVER=dummy "$bin" --headless --seed 3 --no-tips --debug \
        --clock 2026-12-22T10:00:00Z --data-dir "$out/$name" --cloud-dir "$out/cloud" \
        --script "$script" "$@" >"$name.out" 2>"$name.err")
}
value() {  # FILE KEY: the number of a key that a dump holds once
    grep -o "\"$2\": -\?[0-9]*" "$1" | head -n1 | grep -o -- '-\?[0-9]*$'
}

cat >"$out/honey.script" <<'SCRIPT'
waitscene Main 5
wait 2.5
button Cheats
button "+200 Honey"
step 5
dump DUMP
SCRIPT
cat >"$out/look.script" <<'SCRIPT'
waitscene Main 5
wait 2.5
dump DUMP
SCRIPT

# Device A stores more honey; device B, with its own older game, finds A's at its next start.
save "$out/A" 500 100
save "$out/B" 20 5
sed "s|DUMP|$out/A-first.json|" "$out/honey.script" >"$out/a1.script"
play A "$out/a1.script"
sed "s|DUMP|$out/B-first.json|" "$out/look.script" >"$out/b1.script"
play B "$out/b1.script"
test "$(value "$out/B-first.json" CurrentHoney)" = 300
test "$(value "$out/B-first.json" TotalHoneyHarvested)" = 500
echo "device B started with device A's game: 300 honey, 500 harvested"

# Device B, logged out at its start, plays on from its own copy; once signed in, its store goes
# over device A's game. A's game is kept, and A, loading B's game at its next start, says so.
save "$out/B" 7 1
printf '{"Volume": 0, "AutoLogin": false}' >"$out/B/CombwrightAppData.txt"
sed "s|DUMP|$out/B-own.json|" "$out/honey.script" >"$out/b2.script"
play B "$out/b2.script"
sed "s|DUMP|$out/A-told.json|" "$out/look.script" >"$out/a3.script"
play A "$out/a3.script"
test "$(value "$out/A-told.json" TotalHoneyHarvested)" = 7
grep -q "Your progress on this device was replaced by another device's: 0 hives, 500 honey harvested were kept aside." "$out/A-told.json"
test "$(value "$out/A-told.json" honeyHarvested)" = 500
echo "device A, its game replaced by device B's, was told so; its game of 500 harvested was kept"
rm "$out/B/CombwrightAppData.txt"

# Both at once, each storing forty times as fast as it can.
for d in A B; do
    {
        echo "waitscene Main 5"
        echo "wait 2.5"
        echo "button Cheats"
        for _ in $(seq 40); do
            echo 'button "+200 Honey"'
        done
        echo "step 5"
        echo "dump $out/$d-race.json"
    } >"$out/$d-race.script"
done
play A "$out/A-race.script" &
a=$!
play B "$out/B-race.script" &
b=$!
wait $a
wait $b
for d in A B; do
    if grep -i -E "cloud|database|locked" "$out/$d.err"; then
        echo "device $d reported a cloud error"
        exit 1
    fi
done
settled=$(($(value "$out/A-race.json" conflictsSettled) + $(value "$out/B-race.json" conflictsSettled)))
echo "conflicts settled while both played: $settled"

# A third start reads the cloud: a save game one of the two stored, nothing waiting.
sed "s|DUMP|$out/A-last.json|" "$out/look.script" >"$out/a2.script"
play A "$out/a2.script"
grep -q '"log": ".*Load Cloud Data Success' "$out/A-last.json"
honey=$(value "$out/A-last.json" CurrentHoney)
a_end=$(value "$out/A-race.json" CurrentHoney)
b_end=$(value "$out/B-race.json" CurrentHoney)
echo "the cloud holds $honey honey (device A ended at $a_end, device B at $b_end);" \
    "$(value "$out/A-last.json" conflictsSettled) late commits settled at that start"
test "$honey" = "$a_end" || test "$honey" = "$b_end"
if grep -i -E "cloud|database|locked" "$out/A.err"; then
    exit 1
fi
