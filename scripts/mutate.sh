#!/usr/bin/env bash
# Plants the realistic bugs listed in scripts/mutants.txt into the product code, one at a time, runs
# the whole test suite against each and prints which of them no test notices. The long version of
# the tests, not part of CI: a scratch copy of the sources is built once (a few minutes), then each
# mutant costs one incremental build and one suite run.
#
# Usage: scripts/mutate.sh [--list FILE] [--scratch DIR] [--jobs N] [--only TEXT]
#   --list     the mutants (default scripts/mutants.txt beside this script)
#   --scratch  where the copy and its build live (default $TMPDIR/nightjam-mutate); kept between runs
#   --jobs     parallel build and test jobs (default 4)
#   --only     plant only the mutants whose file or description contains TEXT
#
# The working tree is never touched: the copy takes its tracked, changed and new files. A mutant is
# taken back out of the copy whatever happens (a failed build, Ctrl-C), and the copy is rebuilt clean
# at the end. Exits 1 when the unmutated suite fails or a mutant's text is not found, else 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list=$root/scripts/mutants.txt
scratch=${TMPDIR:-/tmp}/nightjam-mutate
jobs=4
only=
while [ $# -gt 0 ]; do
  case "$1" in
    --list) list=$(realpath "$2"); shift 2 ;;
    --scratch) scratch=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mutate: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$list" ] || { echo "mutate: no mutant list $list" >&2; exit 2; }
export DISPLAY=${DISPLAY:-:99} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

src=$scratch/src
build=$scratch/build
mkdir -p "$src" "$build"

# Only files whose content differs are copied, so the copy's build stays incremental and never
# mistakes a changed file for an old one by its time.
(cd "$root" && git ls-files -co --exclude-standard -z) | python3 -c '
import os, shutil, sys
root, dest = sys.argv[1], sys.argv[2]
for rel in sys.stdin.buffer.read().decode().split("\0"):
    if not rel: continue
    a, b = os.path.join(root, rel), os.path.join(dest, rel)
    if not os.path.isfile(a): continue
    if os.path.isfile(b):
        with open(a, "rb") as fa, open(b, "rb") as fb:
            if fa.read() == fb.read(): continue
    os.makedirs(os.path.dirname(b), exist_ok=True)
    shutil.copyfile(a, b)
' "$root" "$src"

planted=
restore() {
  if [ -n "$planted" ]; then
    cp "$src/$planted.unmutated" "$src/$planted" && rm -f "$src/$planted.unmutated"
    planted=
  fi
}
trap restore EXIT
trap 'restore; exit 130' INT TERM

build_copy() { cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1; }
run_suite() {
  ctest --test-dir "$build" -j "$jobs" --timeout 120 --stop-on-failure >"$scratch/test.log" 2>&1
}

echo "mutate: building the copy in $scratch"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$scratch/configure.log"
build_copy || { echo "mutate: the unmutated copy does not build (see $scratch/build.log)" >&2; exit 1; }
run_suite || { echo "mutate: the unmutated suite fails (see $scratch/test.log)" >&2; exit 1; }

total=0 killed=0 survived=0 stillborn=0 missing=0
survivors=()
# One mutant per line: file <TAB> original text <TAB> replacement. Lines starting with # are notes;
# the note right above a mutant names it in the report.
note=
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    '#'*) note=${line#\#}; note=${note# }; continue ;;
    '') continue ;;
  esac
  IFS=$'\t' read -r file original replacement <<<"$line"
  name="$file: ${note:-$original}"
  note=
  if [ -n "$only" ] && [[ "$name" != *"$only"* ]]; then continue; fi
  total=$((total + 1))
  where=$(python3 - "$src/$file" "$original" "$replacement" <<'PY'
import sys
path, original, replacement = sys.argv[1:4]
try:
    text = open(path, encoding="utf-8").read()
except OSError:
    print("missing"); sys.exit()
if text.count(original) != 1:
    print("missing"); sys.exit()
print(text[: text.index(original)].count("\n") + 1)
PY
)
  if [ "$where" = missing ]; then
    echo "NOT FOUND  $name (the original text must occur exactly once)"
    missing=$((missing + 1))
    continue
  fi
  cp "$src/$file" "$src/$file.unmutated"
  planted=$file
  python3 - "$src/$file" "$original" "$replacement" <<'PY'
import sys
path, original, replacement = sys.argv[1:4]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(text.replace(original, replacement, 1))
PY
  if ! build_copy; then
    echo "no build   $name (line $where)"
    stillborn=$((stillborn + 1))
  elif run_suite; then
    echo "SURVIVED   $name (line $where)"
    survived=$((survived + 1))
    survivors+=("$name")
  else
    # The first test in ctest's closing list of those that did not pass.
    first=$(grep -m1 -E '^[[:space:]]+[0-9]+ - [^ ]+ \(' "$scratch/test.log" | sed -E 's/^[[:space:]]+[0-9]+ - ([^ ]+).*/\1/' || true)
    echo "killed     $name (line $where) by ${first:-the suite}"
    killed=$((killed + 1))
  fi
  restore
done <"$list"

build_copy || true
echo
echo "mutate: $total mutants: $killed killed, $survived survived, $stillborn did not build, $missing not found"
for s in "${survivors[@]}"; do echo "  survived: $s"; done
[ "$missing" -eq 0 ]
