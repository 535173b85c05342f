#!/usr/bin/env bash
# Replays a random-play run with the real program: every start-N.script of DIR in order, on a
# new data folder, each with the options its header names.
#   bash tests/random_play/replay.sh BUILD/combwright DIR
set -u
bin=$1 dir=$2
data=$(mktemp -d)
echo "replay: data folder $data"
n=1
while [ -f "$dir/start-$n.script" ]; do
    script="$dir/start-$n.script"
    args=$(sed -n '2s/^# combwright //p' "$script" | sed "s|--data-dir DATA|--data-dir $data|")
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy "$bin" $args || { echo "replay: start $n failed"; exit 1; }
    n=$((n + 1))
done
echo "replay: $((n - 1)) starts replayed; the save game is $data/CombwrightSaveData.txt"
