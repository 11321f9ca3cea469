#!/usr/bin/env bash
# Kills a save at a random moment (kill -9), RUNS times for each kind of save
# (score file, Setup.ini, screenshot PNG), and checks what is left: the file
# is whole, loads, and is the version saved last or the one being saved;
# start-up's clearing then leaves no temporary file. Prints figures per kind;
# exits 1 if any file was not whole.
#   bench/kill_saves.sh SAVE_DRIVER [RUNS]
set -u
driver=$1
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for kind in scores settings screenshot; do
  whole=0 bad=0 temps=0 saves=0 mid=0
  for ((i = 0; i < runs; i++)); do
    d=$work/$kind$i
    mkdir -p "$d"
    case $kind in
      scores) target=$d/nuscores.dat; args=(scores "$d" killed) ;;
      settings) target=$d/Setup.ini; args=(settings "$target") ;;
      screenshot) target=$d/shot.png; args=(screenshot "$target") ;;
    esac
    # The old version, then saves one after another until the kill.
    if [[ $kind == scores ]]; then "$driver" scores "$d" old 1 >/dev/null; else "$driver" "${args[@]}" 1 >/dev/null; fi
    "$driver" "${args[@]}" 1000000 >"$d/out" &
    pid=$!
    for ((w = 0; w < 500; w++)); do [[ -s $d/out ]] && break; sleep 0.01; done
    # A screenshot's save takes longer: the kills spread over several of them.
    span=0.3; [[ $kind == screenshot ]] && span=1.5
    sleep "$(awk -v r=$RANDOM -v s=$span 'BEGIN { printf "%.3f", r / 32768 * s }')"
    kill -9 $pid
    wait $pid 2>/dev/null
    last=$(grep -c '^saved' "$d/out")   # saves reported done; the next may be done too
    saves=$((saves + last))
    left=$(find "$d" -name '*.tmp.*' | wc -l)
    temps=$((temps + (left > 0)))
    case $kind in
      scores) check=$("$driver" check-scores "$d" | head -1) ;;
      *) check=$("$driver" check-$kind "$target") ;;
    esac
    version=${check##* }
    case $kind in
      scores) old=$((last + 1)) new=$((last + 2)) version=${check#ok } version=${version% records} ;;
      settings) old=$((last - 1)) new=$last ;;
      screenshot) old=$(((last + 255) % 256)) new=$((last % 256)) ;;
    esac
    if [[ $check == ok* ]] && { [[ $version == "$old" ]] || [[ $version == "$new" ]] ||
                                { [[ $last == 0 ]] && [[ $version == 0 ]]; }; }; then
      whole=$((whole + 1))
      [[ $version == "$new" ]] && [[ $last != 0 ]] && mid=$((mid + 1))
    else
      bad=$((bad + 1))
      echo "$kind run $i: '$check' after $last saves" >&2
    fi
    "$driver" clean "$d"
    if [[ -n $(find "$d" -name '*.tmp*') ]]; then
      bad=$((bad + 1))
      echo "$kind run $i: a temporary file survived start-up's clearing" >&2
    fi
    rm -rf "$d"
  done
  echo "$kind: $runs kills, $whole whole (old or new version, loads), $bad not," \
       "$temps killed mid-write (a temporary left), $mid after the rename before its report," \
       "$saves saves completed in all"
  ((bad == 0)) || failed=1
done
exit $failed
