# Shared by scripts/run and scripts/test: package installation and the build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VESK_BUILD_DIR:-$ROOT/build}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs, by name, every package listed in scripts/packages.d/*.txt that is missing.
install_packages() {
  local wanted missing=()
  wanted=$(cat "$ROOT"/scripts/packages.d/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures and builds the tree; the program folder is staged in $BUILD/stage.
#   build_tree BENCH WERROR      each ON or OFF
# Every option of the project is given: one left out would keep whatever an earlier command of this
# checkout put in the cache.
# Optimised, with the line tables (-g1) a crash report or a hanging test's stack needs: full debug
# information costs about a quarter more compile time for every file.
build_tree() {
  local bench=$1 werror=$2
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DVESK_BENCH="$bench" -DVESK_WERROR="$werror" -DVESK_SANITIZE=OFF -DVESK_FUZZ=OFF -DVESK_UNITY=ON -DVESK_UNITY_BATCH=8 \
    "${COMPILER_LAUNCHER[@]}"
  cmake --build "$BUILD" -j "$(nproc)"
}

# Both builds compile through ccache when it is there. Paths are hashed relative to the checkout, so
# that another clone of the same sources on this machine (a second checkout, a CI run) reuses what an
# earlier build compiled.
COMPILER_LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  COMPILER_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The sanitizer build: the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (clang,
# docs/reliability.md) in its own folder, without the benchmarks. Run with sanitizer_environment set:
# the build runs its instrumented test programs to list their tests. Each target is compiled in one
# batch: any two of its files that give one name to things they keep to themselves then meet, and
# the build says so, whichever files the first build's batches of eight put together.
#   build_sanitized_tree WERROR  ON or OFF
SANITIZE_BUILD=${VESK_SANITIZE_BUILD_DIR:-$ROOT/build-asan}
build_sanitized_tree() {
  local werror=$1
  cmake -S "$ROOT" -B "$SANITIZE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVESK_SANITIZE=ON -DVESK_BENCH=OFF -DVESK_WERROR="$werror" -DVESK_FUZZ=OFF -DVESK_UNITY=ON -DVESK_UNITY_BATCH=0 \
    "${COMPILER_LAUNCHER[@]}"
  cmake --build "$SANITIZE_BUILD" -j "$(nproc)"
}

# The run-time options of the sanitizer build, for the build (its tools and test discovery run
# instrumented) and the tests: stop at the first report, with a stack.
sanitizer_environment() {
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:suppressions=$ROOT/cmake/sanitizers/asan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$ROOT/cmake/sanitizers/ubsan.supp"
  export LSAN_OPTIONS="suppressions=$ROOT/cmake/sanitizers/lsan.supp:print_suppressions=0"
}
