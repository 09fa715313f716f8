# Sourced by tools/fuzz and fuzz/replay: the sanitizers' settings, and where each target's inputs
# live. Every finding stops the target: a sanitizer report, a crash, a leak, a timeout.
fuzz_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fuzz_build="$fuzz_root/build-fuzz"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export LSAN_OPTIONS="suppressions=$fuzz_root/fuzz/suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$fuzz_root/fuzz/suppressions/ubsan.supp"
export SDL_VIDEODRIVER=offscreen

fuzz_targets=(sound music image file font text tree draw)
# Particles: an emitter's steps and draws.
fuzz_targets+=(emitter)
fuzz_targets+=(png)
fuzz_targets+=(physics)

# Options for every run: an input may take 20 s and 2 GB before it counts as a finding.
fuzz_options=(-timeout=20 -rss_limit_mb=2048 -print_final_stats=1)
# And for fuzzing: no longer inputs than this (the seeds are a few KB). Not for replaying, where
# libFuzzer would cut longer inputs short.
fuzz_generate=(-max_len=16384)

# Options of one target. PhysFS itself allocates the size a zip claims for a symlink's target (up
# to 4 GiB) while it lists the archive, and never touches most of it, at start-up too when the
# game tree is a zip. io::read's own bound on claimed sizes is held by its unit test instead.
fuzz_target_options() {
  case "$1" in
  file | tree) echo "-malloc_limit_mb=4200" ;;
  esac
}

# The committed inputs of TARGET, one directory a line: its seeds, then its regression inputs,
# which for the loaders are their unit tests' fixtures (every find among them).
fuzz_inputs() {
  echo "$fuzz_root/fuzz/corpus/$1"
  case "$1" in
  sound) echo "$fuzz_root/tests/fixtures/sounds" ;;
  music) echo "$fuzz_root/fuzz/regressions/music" ;;
  image) echo "$fuzz_root/tests/fixtures/images" ;;
  png) echo "$fuzz_root/tests/fixtures/images" ;;
  file) echo "$fuzz_root/fuzz/regressions/file" ;;
  # Whole fonts come from the system, as the engine takes its default font: none is committed.
  font) echo "/usr/share/fonts/truetype/dejavu" ;;
  # Seeds and regression inputs: hostile metrics edited into the default font.
  text) echo "$fuzz_root/fuzz/regressions/text" ;;
  tree) echo "$fuzz_root/fuzz/regressions/tree" ;;
  physics) echo "$fuzz_root/fuzz/regressions/physics" ;;
  draw) echo "$fuzz_root/fuzz/regressions/draw" ;;
  esac
}

# The saved files' folder (files/savedir), driven by operations the input spells.
fuzz_targets+=(save)
