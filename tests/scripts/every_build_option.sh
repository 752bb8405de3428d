#!/usr/bin/env bash
# scripts/run and scripts/test each give every option of the project whenever they configure a build
# folder, so that neither runs with what the other left in the cache. Both run for real here, with
# stand-ins for cmake, ctest and the package query that write down their arguments.
set -euo pipefail
ROOT=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/stage" "$work/build-asan"
for tool in cmake ctest; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$work" > "$work/bin/$tool"
done
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$work/bin/dpkg-query"
for program in vesk-install VeskTaxIL; do printf '#!/bin/sh\nexit 0\n' > "$work/build/stage/$program"; done
chmod +x "$work/bin/"* "$work/build/stage/"*
run() {
  : > "$work/calls"
  env PATH="$work/bin:$PATH" VESK_BUILD_DIR="$work/build" VESK_SANITIZE_BUILD_DIR="$work/build-asan" \
    DISPLAY=:99 CI="${2:-}" "$ROOT/scripts/$1" > "$work/out" 2>&1 || { cat "$work/out"; echo "scripts/$1 failed"; exit 1; }
}
options=$(sed -n 's/^option(\(VESK_[A-Z_]*\).*/\1/p' "$ROOT/CMakeLists.txt")
[ -n "$options" ] || { echo "no options found in CMakeLists.txt"; exit 1; }
failed=0
# expect COMMAND FOLDER OPTION=VALUE...: the configure call of FOLDER carries every option, these values among them.
expect() {
  local command=$1 folder=$2 line
  shift 2
  line=$(grep -E "^cmake .*-B $folder( |$)" "$work/calls" || true)
  if [ -z "$line" ]; then echo "scripts/$command does not configure $folder"; failed=1; return; fi
  for option in $options; do
    case " $line " in *" -D$option="*) ;; *) echo "scripts/$command leaves $option to the cache of $folder"; failed=1 ;; esac
  done
  for value in "$@"; do
    case " $line " in *" -D$value "*) ;; *) echo "scripts/$command does not set $value for $folder"; failed=1 ;; esac
  done
}
run run
expect run "$work/build" VESK_BENCH=OFF VESK_WERROR=OFF VESK_SANITIZE=OFF
run test
expect test "$work/build" VESK_BENCH=ON VESK_WERROR=OFF VESK_SANITIZE=OFF
expect test "$work/build-asan" VESK_SANITIZE=ON VESK_WERROR=OFF
run test true
expect test "$work/build" VESK_BENCH=ON VESK_WERROR=ON
expect test "$work/build-asan" VESK_WERROR=ON
exit $failed
