#!/usr/bin/env bash
# Runs one automation script against the real program, headless, in a fresh output folder.
# Header lines of the script may say what the run must end with:
#   # exit: N              the exit code (default 0)
#   # stderr: TEXT         standard error contains TEXT
#   # stdout: TEXT         standard output contains TEXT
#   # png: FILE            FILE (in the output folder) is a PNG image
#   # args: ...            extra command-line options
#   # file: NAME TEXT       put TEXT into data/NAME before the run (a stored setting, a save)
#   # exists: GLOB          a file matching GLOB (in the output folder) exists afterwards
# A script NAME.script may have a follow-up NAME.then, run afterwards on the same data folder
# (a second start of the game); its exit code must be 0.
set -u
bin=$1 script=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
cd "$out" || exit 1

want_exit=$(sed -n 's/^# exit: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)

mkdir -p data
while IFS= read -r spec; do
    printf '%s' "${spec#* }" >"data/${spec%% *}"
done < <(sed -n 's/^# file: *//p' "$script")

# shellcheck disable=SC2086
"$bin" --headless --seed 1 --clock 2026-12-22T10:00:00Z --data-dir "$out/data" $args \
    --script "$script" >stdout.txt 2>stderr.txt
code=$?
then_script="${script%.script}.then"
if [ "$code" = "$want_exit" ] && [ -f "$then_script" ]; then
    # shellcheck disable=SC2086
    if ! "$bin" --headless --seed 2 --clock 2026-12-23T10:00:00Z --data-dir "$out/data" $args \
        --script "$then_script" >>stdout.txt 2>>stderr.txt; then
        echo "the follow-up script $then_script failed"
        code=follow-up-failed
    fi
fi

fail=0
if [ "$code" != "$want_exit" ]; then
    echo "exit code $code, expected $want_exit"
    fail=1
fi
while IFS= read -r text; do
    grep -qF -- "$text" stderr.txt || { echo "stderr lacks: $text"; fail=1; }
done < <(sed -n 's/^# stderr: *//p' "$script")
while IFS= read -r text; do
    grep -qF -- "$text" stdout.txt || { echo "stdout lacks: $text"; fail=1; }
done < <(sed -n 's/^# stdout: *//p' "$script")
while IFS= read -r file; do
    if [ "$(head -c 8 "$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
        echo "$file is not a PNG image"
        fail=1
    fi
done < <(sed -n 's/^# png: *//p' "$script")

while IFS= read -r pattern; do
    # shellcheck disable=SC2086
    if ! compgen -G "$pattern" >/dev/null; then
        echo "no file matches $pattern"
        fail=1
    fi
done < <(sed -n 's/^# exists: *//p' "$script")

if [ $fail -ne 0 ]; then
    echo "--- stdout"; cat stdout.txt; echo "--- stderr"; cat stderr.txt
fi
exit $fail
