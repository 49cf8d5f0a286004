#!/usr/bin/env bash
# The program's command line: help, a headless run, scripted input, and every refusal with exit 2.
# Usage: command_line_test.sh <rocket-mission> <scratch folder>
set -u
exe=$1
tmp=$2
rm -rf "$tmp" && mkdir -p "$tmp"
passed=0
failed=0

# expect CODE TEXT -- ARGS...: runs the program, checks the exit code and that TEXT (if any) is printed.
expect() {
  local code=$1 text=$2
  shift 3
  local out rc
  out=$("$exe" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$code" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL: rocket-mission $* -> exit $rc (want $code, text '$text')"
    echo "$out" | head -5 | sed 's/^/    /'
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

expect 0 "--headless" -- --help
expect 0 "ended after 30 frames" -- --headless --frames 30 --seed 7 --data-dir "$tmp/data"
expect 0 "ended after 5 frames" -- --headless --frames=5 --dt 0.1 --scene backend-test --lang ru --platform android --editor

printf '0.1 tap 640 360\n0.2 key Escape  # back\n' >"$tmp/script.txt"
expect 0 "" -- --headless --frames 20 --input "$tmp/script.txt" --data-dir "$tmp/data"
printf '0.1 tap 640\n' >"$tmp/bad-script.txt"
expect 2 "line 1" -- --headless --frames 1 --input "$tmp/bad-script.txt"
printf '1.0 tap 640 360 -99999999999\n' >"$tmp/bad-finger.txt"
expect 2 "finger must be" -- --headless --frames 1 --input "$tmp/bad-finger.txt"
printf '# run together\n1tap 0 3-9999999999\n' >"$tmp/run-together.txt"
expect 2 "line 2: expected a time" -- --headless --frames 1 --input "$tmp/run-together.txt"
expect 2 "cannot read" -- --headless --frames 1 --input "$tmp/missing.txt"

expect 2 "unknown option '--bogus'" -- --headless --bogus
expect 2 "--level needs a level from 1 to 5" -- --headless --level 6
expect 2 "--level needs a level from 1 to 5" -- --headless --level 0
expect 2 "pick one" -- --headless --level 2 --scene menu
expect 0 "result=win" -- --headless --autoplay --level 5 --seed 4 --data-dir "$tmp/level5"
expect 2 "--frames needs a whole number" -- --headless --frames 10x
expect 2 "--frames needs a whole number" -- --headless --frames -3
expect 2 "--frames needs a value" -- --headless --frames
expect 2 "--frames needs a whole number" -- --headless '--frames= -5'
expect 2 "--frames needs a whole number" -- --headless --frames ' 5'
expect 2 "--frames needs a whole number" -- --headless --frames 99999999999
expect 2 "--seed needs a whole number" -- --headless '--seed= -1'
expect 2 "--seed needs a whole number" -- --headless --seed 18446744073709551616
expect 2 "--dt needs a step" -- --headless --dt 0
expect 2 "--dt needs a step" -- --headless --dt ' 0.1'
expect 2 "--seed needs a whole number" -- --headless --seed abc
expect 2 "unknown language 'Klingon'" -- --headless --lang Klingon
expect 2 "unknown platform 'amiga'" -- --headless --platform amiga
expect 2 "no scene named 'Nowhere' (scenes: Loading, menu, mission1, mission2, mission3, mission4, mission5, loading" -- --headless --scene Nowhere
expect 2 "is not a folder" -- --headless --assets "$tmp/script.txt"
expect 2 "--screenshot needs the windowed backend" -- --headless --screenshot "$tmp/shot.png"
expect 2 "--headless takes no value" -- --headless=yes
expect 0 "on a 720x1280 screen" -- --headless --frames 2 --window 720x1280 --data-dir "$tmp/data"
expect 0 "on a 1280x720 screen" -- --headless --frames 2 --data-dir "$tmp/data"
expect 2 "--window needs a size WxH" -- --headless --window 720
expect 2 "--window needs a size WxH" -- --headless --window 0x1280
expect 2 "--window needs a size WxH" -- --headless --window 720x1280x3

# No data folder to be had: refused with the way out, never a shared folder.
out=$(env -u HOME -u XDG_DATA_HOME "$exe" --headless --frames 1 2>&1)
rc=$?
if [ "$rc" -eq 2 ] && grep -qF -- "--data-dir" <<<"$out"; then
  passed=$((passed + 1))
else
  echo "FAIL: run without HOME -> exit $rc"; echo "$out" | head -5 | sed 's/^/    /'
  failed=$((failed + 1))
fi
if env -u HOME -u XDG_DATA_HOME "$exe" --headless --frames 1 --data-dir "$tmp/data" >/dev/null 2>&1; then
  passed=$((passed + 1))
else
  echo "FAIL: run without HOME but with --data-dir"; failed=$((failed + 1))
fi

# A windowed run where no display can be opened is refused and points to --headless.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver "$exe" --frames 1 --data-dir "$tmp/data" 2>&1)
rc=$?
if [ "$rc" -eq 2 ] && grep -qF -- "--headless" <<<"$out"; then
  passed=$((passed + 1))
else
  echo "FAIL: windowed run without a display -> exit $rc"; echo "$out" | head -5 | sed 's/^/    /'
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
