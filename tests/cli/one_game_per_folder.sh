#!/usr/bin/env bash
# One game per data folder. While a game runs on a folder, a second copy started on it (headless,
# or with a window) says the folder is in use, exits with 3 and leaves every file of the folder
# as it was. A game killed with SIGKILL leaves its lock file behind, and the next start still
# runs.
set -eu
bin=$1 out=$2
rm -rf "$out" && mkdir -p "$out/data"
data=$out/data
printf '%s' '{"PlayerData":{"HivesCount":1},"CurrentRunData":{"CurrentHoney":42},"FeatureProgress":{"ShowHives":true},"TutorialProgress":{"FirstHoneyHarvest":true}}' \
    >"$data/CombwrightSaveData.txt"

first=
cleanup() {
    exec 3>&- 2>/dev/null || true
    if [ -n "$first" ]; then kill -9 "$first" 2>/dev/null || true; fi
}
trap cleanup EXIT

game() {  # NAME OPTIONS...: a bounded run of the game on the folder, its exit code in NAME.code
    local name=$1
    shift
    set +e
    (cd "$out" && SDL_AUDIODRIVER=dummy timeout 60 "$bin" --seed 5 --no-tips \
        --clock 2026-12-22T10:00:00Z --data-dir "$data" "$@" >"$name.out" 2>"$name.err")
    echo $? >"$out/$name.code"
    set -e
}
# Names, kinds, sizes and a checksum of every entry of the folder.
folder() {
    (cd "$data" && find . -printf '%p %y %s\n' | sort &&
        find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
refused() {  # NAME: the copy was turned away, and said why
    test "$(cat "$out/$1.code")" = 3 || {
        echo "$1: exit $(cat "$out/$1.code"), not 3"
        cat "$out/$1.err"
        exit 1
    }
    grep -q "the data folder $data is in use by another running game" "$out/$1.err"
    folder | cmp - "$out/before.txt" || {
        echo "$1 changed the data folder"
        exit 1
    }
    echo "$1: refused with exit 3, the folder unchanged"
}

# The first game reads its script from a pipe: it opens the main menu, says so in a dump, and
# then waits for the next line, which never comes, holding the folder.
mkfifo "$out/commands"
(cd "$out" && SDL_AUDIODRIVER=dummy exec "$bin" --headless --seed 5 --no-tips \
    --clock 2026-12-22T10:00:00Z --data-dir "$data" --script - <"$out/commands" \
    >first.out 2>first.err) &
first=$!
exec 3>"$out/commands"
printf 'waitscene Main 5\nwait 2.5\ndump %s\n' "$out/ready.json" >&3
for _ in $(seq 200); do
    if [ -s "$out/ready.json" ] && [ "$(tail -n1 "$out/ready.json")" = "}" ]; then break; fi
    kill -0 "$first" 2>/dev/null || {
        echo "the first game ended early"
        cat "$out/first.err"
        exit 1
    }
    sleep 0.1
done
grep -q '"scene": "Main"' "$out/ready.json"
# A store runs on a worker thread; let the last one land before the folder is looked at.
sleep 0.5
folder >"$out/before.txt"
test -f "$data/combwright.lock"

# Asking what the program is needs no folder.
game version --version
test "$(cat "$out/version.code")" = 0 && grep -q '^combwright ' "$out/version.out"

# What the second copy would do, were it let in, stores the save game at once.
printf 'waitscene Main 5\nwait 2.5\nbutton Cheats\nbutton "+200 Honey"\nstep 5\nquit\n' \
    >"$out/play.script"
game headless --headless --debug --script "$out/play.script"
refused headless
# With a window: refused before a window is asked for, so even with no display the answer is
# the folder, not the display.
(unset DISPLAY WAYLAND_DISPLAY && game windowed)
refused windowed

# Killed, the first game leaves its lock file; the next start is not stopped by it.
kill -9 "$first"
wait "$first" || true
first=
exec 3>&-
test -f "$data/combwright.lock"
printf 'waitscene Main 5\nwait 2.5\nexpect /save/CurrentRunData/CurrentHoney 42\nquit\n' \
    >"$out/again.script"
game again --headless --script "$out/again.script"
test "$(cat "$out/again.code")" = 0 || {
    echo "the start after the kill: exit $(cat "$out/again.code")"
    cat "$out/again.err"
    exit 1
}
echo "after the first game was killed, the next one started"
