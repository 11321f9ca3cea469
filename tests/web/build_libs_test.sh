#!/usr/bin/env bash
# tools/web/build_libs.sh when a step fails: it must stop at once, say which
# step and the path of its log (the log holds the step's own words), print no
# prefix, and never run a step in some other folder (here: the caller's, which
# holds a configure script that leaves a mark). The Debian and emscripten
# tools are stand-ins on PATH, so this runs in a second without them.
# Usage: build_libs_test.sh [script] (the checkout's by default).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
script="$(realpath "${1:-$here/../../tools/web/build_libs.sh}")"
tmp="$(mktemp -d /tmp/pogwin-build-libs-test-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

stand_in() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$tmp/bin/$1"; chmod +x "$tmp/bin/$1"; }
mkdir -p "$tmp/bin"
stand_in emcc 'echo 3.1.6'
stand_in apt-cache 'echo "Version: 1.0-1"'
# apt-get source: fails for the package named in $FAIL_SOURCE; otherwise
# leaves a .dsc that dpkg-source unpacks into <package>-1.0, unless the
# package is named in $NO_UNPACK.
stand_in apt-get 'p="${!#}"
if [ "$p" = "${FAIL_SOURCE:-}" ]; then echo "E: Unable to find a source package for $p" >&2; exit 100; fi
touch "${p}_1.0-1.dsc"'
stand_in dpkg-source 'd="${!#}"; p="${d%%_*}"
[ "$p" = "${NO_UNPACK:-}" ] || mkdir -p "$p-1.0"'
stand_in emconfigure '[ -z "${FAIL_CONFIGURE:-}" ] || { echo "configure: error: C compiler cannot create executables" >&2; exit 77; }; "$@"'
for tool in emmake emcmake emar; do stand_in "$tool" 'exit 0'; done

# Each case: its name, its settings, what the failure must say.
cases=(
  "a source package that cannot be fetched|FAIL_SOURCE=zlib|apt-get source -q --download-only zlib|Unable to find a source package"
  "a source package that did not unpack|NO_UNPACK=zlib|no unpacked source of zlib|"
  "a configure that fails|FAIL_CONFIGURE=1|emconfigure ./configure|cannot create executables"
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r name setting says log_says <<<"$c"
  caller="$tmp/caller"
  rm -rf "$caller" "$tmp/cache"
  mkdir -p "$caller"
  printf '#!/bin/sh\ntouch "%s/configured-here"\n' "$caller" >"$caller/configure"
  chmod +x "$caller/configure"
  out="$(cd "$caller" && env PATH="$tmp/bin:$PATH" XDG_CACHE_HOME="$tmp/cache" "$setting" \
    bash "$script" 2>"$tmp/stderr")"
  code=$?
  problems=()
  [ "$code" -ne 0 ] || problems+=("it exited 0")
  [ -z "$out" ] || problems+=("it printed a prefix: $out")
  [ ! -e "$caller/configured-here" ] || problems+=("a configure ran in the caller's folder")
  grep -qF "FAILED: $says" "$tmp/stderr" || problems+=("it did not say 'FAILED: $says'")
  if [ -n "$log_says" ]; then
    log="$(sed -n 's/.*(log: \(.*\))$/\1/p' "$tmp/stderr" | head -n 1)"
    if [ -z "$log" ] || [ ! -f "$log" ]; then problems+=("it named no log that exists")
    elif ! grep -qF "$log_says" "$log"; then problems+=("its log $log lacks '$log_says'")
    fi
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name"
  else
    failed=1
    echo "FAIL: $name: $(IFS=';'; echo "${problems[*]}")"
    sed 's/^/  stderr| /' "$tmp/stderr"
  fi
done
exit $failed
