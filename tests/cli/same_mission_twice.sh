#!/usr/bin/env bash
# Two runs of the program, one after the other, playing the same swarm mission from the same seed
# (a run bought, the aim moved, a boost): the mission's score, tallies and the digest of every
# body's place must come out the same in both processes.
set -eu
bin=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat >"$out/play.script" <<'SCRIPT'
waitscene Main 5
wait 2.5
button "Swarm Mission"
waitscene Pachinko 5
wait 1.5
button Start
wait 3
slider Aim 0.25
button Boost
wait 7
slider Aim 0.8
wait 5
dump mission.json
SCRIPT
for run in 1 2; do
    mkdir -p "$out/$run/data"
    printf '%s' '{"PlayerData":{"HivesCount":1},"CurrentRunData":{"SwarmCount":1,"SwarmMax":1},"FeatureProgress":{"ShowHives":true},"TutorialProgress":{"FirstHoneyHarvest":true}}' \
        >"$out/$run/data/CombwrightSaveData.txt"
    (cd "$out/$run" && SDL_AUDIODRIVER=dummy "$bin" --headless --seed 11 --no-tips \
        --clock 2026-12-22T10:00:00Z --data-dir "$out/$run/data" --script "$out/play.script" \
        >stdout.txt 2>stderr.txt)
    # The mission's part of the dump, from "mission" to the end of its object.
    sed -n '/^  "mission": {/,/^  }/p' "$out/$run/mission.json" >"$out/$run/mission.txt"
    grep -q '"bodyHash"' "$out/$run/mission.txt"
    grep -q '"state": "Playing"' "$out/$run/mission.txt"
done
if ! diff "$out/1/mission.txt" "$out/2/mission.txt"; then
    echo "the two runs differ"
    exit 1
fi
grep -E '"score"|"bodyHash"' "$out/1/mission.txt"
