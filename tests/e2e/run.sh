#!/usr/bin/env bash
# Runs one automation script against the real program, headless, in a fresh output folder.
# Header lines of the script may say what the run must end with:
#   # exit: N              the exit code (default 0)
#   # stderr: TEXT         standard error contains TEXT
#   # stdout: TEXT         standard output contains TEXT
#   # png: FILE            FILE (in the output folder) is a PNG image
#   # args: ...            extra command-line options
set -u
bin=$1 script=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
cd "$out" || exit 1

want_exit=$(sed -n 's/^# exit: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)

# shellcheck disable=SC2086
"$bin" --headless --seed 1 --clock 2026-12-22T10:00:00Z --data-dir "$out/data" $args \
    --script "$script" >stdout.txt 2>stderr.txt
code=$?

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

if [ $fail -ne 0 ]; then
    echo "--- stdout"; cat stdout.txt; echo "--- stderr"; cat stderr.txt
fi
exit $fail
