#!/usr/bin/env bash
# Set up, build and run the whole test suite headless. Each configuration is
# built once, with every week's game under games/ in it, and runs every
# week's tests: a short run of every fuzz target (clang, sanitizers), the
# unit and program tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the smoke tests of the shipped (release)
# programs in a real Xvfb window; last the browser version in headless
# Chromium.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
jobs="$(nproc)"
# Ninja for a new build folder (it starts and checks faster than make); an
# existing folder keeps the generator it was made with.
generator() { [ -f "$1/CMakeCache.txt" ] || echo "-GNinja"; }

# Background steps: their output goes to their logs under build-logs/, shown
# if they fail. They stay in this script's session: with the kernel's
# automatic grouping by session, a session of their own would share the CPU
# equally with this one whatever their priority.
descendants() {  # pid: the processes started under it, for now
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}
background=()
trap 'for p in "${background[@]}"; do kill $p $(descendants $p) 2>/dev/null || true; done' EXIT
finish_background() {  # pid, log
  if ! wait "$1"; then
    tail -n 60 "$2"
    echo "test.sh: a background build failed; its whole output is in $2" >&2
    exit 1
  fi
}
mkdir -p build-logs
# The shipped configuration: the programs, the server and what their smoke
# and server tests run beside them (the unit tests run under the sanitizers).
# It starts now at the lowest priority, so until the sanitizer tests it takes
# only what the fuzz runs and the sanitizer build leave idle; then it is
# raised to the browser build's priority.
nice -n 19 bash -c "
  cmake -S . -B build-release $(generator build-release) -DCMAKE_BUILD_TYPE=Release -DPOGWIN_UNIT_TESTS=OFF \
    -DPOGWIN_BENCH=OFF -DPOGWIN_PRECOMPILED_HEADERS=ON && cmake --build build-release -j$jobs" >build-logs/release.log 2>&1 &
release_pid=$!
background+=("$release_pid")

CC=clang CXX=clang++ cmake -S . -B build-fuzz $(generator build-fuzz) -DCMAKE_BUILD_TYPE=Debug \
  -DPOGWIN_FUZZ=ON -DPOGWIN_TESTS=OFF -DPOGWIN_BENCH=OFF
cmake --build build-fuzz -j"$jobs" \
  --target settings_reader_fuzz png_loader_fuzz wav_loader_fuzz ogg_loader_fuzz score_file_fuzz \
  line_splitter_fuzz level_cell_fuzz replay_reader_fuzz music_song_fuzz word_list_fuzz \
  request_body_fuzz request_route_fuzz score_wire_fuzz
(cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)

# clang, -O1 with line tables only: what the sanitizers' reports need, built
# in a quarter of the time g++ takes at -O2 with full debug information. The
# release build below is g++'s, so both compilers' warnings stop the run.
CC=clang CXX=clang++ cmake -S . -B build-sanitize $(generator build-sanitize) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOGWIN_SANITIZE=ON -DPOGWIN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build-sanitize -j"$jobs"

# The browser version: built with Debian's emscripten, the libraries from
# Debian's source packages built once into a cache outside the checkout.
# Its asset tools are the sanitizer build's, already built (and checked as they run).
POGWIN_HOST_TOOLS="$PWD/build-sanitize/tools" nice -n 5 tools/web/build_web.sh >build-logs/web.log 2>&1 &
web_pid=$!
background+=("$web_pid")
# Both build at low priority while the sanitizer build's tests run (much of
# their time goes in waiting on clocks, windows and other processes), at the
# same priority: both should be done when the tests end, as the release
# tests and the browser test, which mostly wait, then run side by side.
# (Only root may raise a priority; for anyone else the release build stays
# at the lowest.)
renice -n 5 -p "$release_pid" $(descendants "$release_pid") >/dev/null 2>&1 || true

(cd build-sanitize && ctest --output-on-failure -j"$jobs" --timeout 300 -L 'quick|program')
finish_background "$release_pid" build-logs/release.log
# The smoke tests mostly wait on their windows: they run side by side, and
# beside the browser test once its build is done. Their output is shown when
# they end.
(cd build-release && exec ctest --output-on-failure -j"$((jobs * 2))" --timeout 300 -L 'smoke|server') \
  >build-logs/release-tests.log 2>&1 &
release_tests_pid=$!
background+=("$release_tests_pid")
finish_background "$web_pid" build-logs/web.log
# The browser version played in headless Chromium: title, level 1 by its
# stored input, the record kept across a reload and found on the Hiscore
# page, the farewell; the starter's world table against the release
# build's score server.
browser_status=0
POGWIN_SCORES_PROGRAM="$PWD/build-release/bin/pogwin-scores" tests/web/browser_test.sh || browser_status=$?
release_tests_status=0
wait "$release_tests_pid" || release_tests_status=$?
cat build-logs/release-tests.log
[ "$browser_status" -eq 0 ] || echo "test.sh: the browser test failed (above)" >&2
[ "$release_tests_status" -eq 0 ] || echo "test.sh: the release build's smoke or server tests failed (above)" >&2
if [ "$browser_status" -ne 0 ] || [ "$release_tests_status" -ne 0 ]; then exit 1; fi
