# shellcheck shell=bash
# Shared by campaign and replay (sourced, not run).

# The sanitized binary: the one given, or lunette built with ASan and UBSan in fuzz/script/build
# (with SCRIPTFUZZ_CLANG=1, by clang in fuzz/script/build-clang: its UBSan also checks float to
# integer conversions, which g++'s leaves out).
scriptfuzz_binary() {
  if [ -n "${1:-}" ]; then
    realpath "$1"
    return
  fi
  local root build log compilers=()
  root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
  build="$root/fuzz/script/build"
  if [ "${SCRIPTFUZZ_CLANG:-}" = 1 ]; then
    build="$root/fuzz/script/build-clang"
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  log=$(mktemp)
  if ! { cmake -S "$root" -B "$build" "${compilers[@]}" -DLUNETTE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >"$log" 2>&1 &&
    cmake --build "$build" -j2 --target lunette >>"$log" 2>&1; }; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  echo "$build/lunette"
}

# One line naming a flagged run's fault, for telling finds apart: the sanitizer's summary
# without addresses, or the verdict.
scriptfuzz_signature() {
  local dir=$1 summary
  summary=$(grep -m1 -a "^Assertion " "$dir/stderr" || grep -m1 -a "^SUMMARY: " "$dir/stderr" || true)
  if [ -n "$summary" ]; then
    sed -E 's/^SUMMARY: //; s/ \([^)]*\+0x[0-9a-f]+\)//; s/0x[0-9a-f]+/ADDR/g' <<<"$summary"
  else
    sed -E "s/0x[0-9a-f]+/ADDR/g; s/==[0-9]+==//g; s/^flag: (sanitizer: )?//" "$dir/verdict"
  fi
}
