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

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DPOGWIN_FUZZ=ON -DPOGWIN_TESTS=OFF -DPOGWIN_BENCH=OFF
cmake --build build-fuzz -j"$jobs" \
  --target settings_reader_fuzz png_loader_fuzz wav_loader_fuzz ogg_loader_fuzz score_file_fuzz \
  line_splitter_fuzz level_cell_fuzz replay_reader_fuzz music_song_fuzz word_list_fuzz \
  request_body_fuzz request_route_fuzz score_wire_fuzz
(cd build-fuzz && ctest --output-on-failure -j"$jobs" -L fuzz)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOGWIN_SANITIZE=ON -DPOGWIN_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" --timeout 300 -L 'quick|program')

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --timeout 300 -L 'smoke|server')

# The browser version: built with Debian's emscripten (the libraries from
# Debian's source packages, built once into a cache outside the checkout),
# then played in headless Chromium: title, level 1 by its stored input, the
# record kept across a reload and found on the Hiscore page, the farewell.
tools/web/build_web.sh
tests/web/browser_test.sh
