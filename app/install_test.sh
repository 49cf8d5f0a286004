#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix and the Debian package unpacked into
# a scratch root; each copy starts headless for a few hundred frames and must find its own assets.
# Usage: install_test.sh <build folder> <scratch folder>
set -u
build=$1
tmp=$2
rm -rf "$tmp" && mkdir -p "$tmp"
passed=0
failed=0
check() {  # check WHAT COMMAND...: counts a pass when the command succeeds
  local what=$1
  shift
  if "$@" >"$tmp/out" 2>&1; then
    passed=$((passed + 1))
  else
    echo "FAIL: $what"
    sed 's/^/    /' "$tmp/out" | tail -8
    failed=$((failed + 1))
  fi
}
# runs ROOT/bin/rocket-mission headless and checks the assets came from ROOT
runs_from() {
  local bin=$1 assets=$2 out
  out=$("$bin" --headless --frames 300 --seed 1 --data-dir "$tmp/data" 2>&1) || { echo "$out"; return 1; }
  grep -qF "Assets from $assets" <<<"$out" || { echo "$out"; return 1; }
  grep -q "ended after 300 frames" <<<"$out"
}

prefix=$tmp/prefix
check "cmake --install" cmake --install "$build" --prefix "$prefix"
check "installed files" test -x "$prefix/bin/rocket-mission" -a -f "$prefix/share/applications/rocket-mission.desktop" \
  -a -f "$prefix/share/icons/hicolor/256x256/apps/rocket-mission.png" \
  -a -f "$prefix/share/rocket-mission/assets/settings/level5.json"
check "installed game runs" runs_from "$prefix/bin/rocket-mission" "$prefix/share/rocket-mission/assets"

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  check "cpack builds the .deb" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg"
  deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -1)
  check "the .deb names its libraries" sh -c "dpkg-deb -f '$deb' Depends | grep -q libsdl2"
  check "the .deb names the HTTP client it opens at run time" sh -c "dpkg-deb -f '$deb' Depends | grep -q libcurl4"
  check "the .deb unpacks" dpkg-deb -x "$deb" "$tmp/root"
  check "the packaged game runs" runs_from "$tmp/root/usr/bin/rocket-mission" "$tmp/root/usr/share/rocket-mission/assets"
else
  echo "cpack or dpkg-deb missing: the package part is skipped"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
