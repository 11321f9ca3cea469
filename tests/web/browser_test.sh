#!/usr/bin/env bash
# The browser version in headless Chromium (see browser_driver.py): title,
# a second tab that waits while the first runs the game, level 1 played by
# its stored input, the record found on the Hiscore page, the farewell's
# ended page; then the second tab's own game, and both tabs' records and
# replays kept across a reload, with no file the page no longer ships, and
# 264's title silent; then the starter's page (week 265) plays its title
# tune, heard through Web Audio. Needs build-web/www
# (tools/web/build_web.sh). Screenshots go to the folder given, or a
# temporary one.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-$(mktemp -d /tmp/pogwin-web-test-XXXXXX)}"
exec timeout 900 /usr/bin/python3 tests/web/browser_driver.py "$out"
