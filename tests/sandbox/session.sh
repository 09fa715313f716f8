# A private X server and a game started on it, for the scripts that play games end to end.
# Source it after setting $here to the sourcing script's folder; it sets $scratch (removed on
# exit), $out and $err (the game's standard output and error) and $game (the game's pid).
for tool in Xvfb xdotool lua5.4; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup installs it)"; exit 1; }
done
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib"
inspect() { lua5.4 "$(dirname "${BASH_SOURCE[0]}")/inspect.lua" "$@"; }

scratch=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
out="$scratch/stdout" err="$scratch/stderr"

fail() {
  echo "FAIL: $*"
  echo "--- game stdout (last 30 lines)"
  tail -n 30 "$out" 2>/dev/null
  echo "--- game stderr"
  cat "$err" 2>/dev/null
  exit 1
}
alive() { kill -0 "$game" 2>/dev/null; }
# within SECONDS COMMAND... : retries COMMAND every 0.2 s until it succeeds or time runs out.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    [ -z "$game" ] || alive || return 1
    sleep 0.2
  done
}

# start_screen: starts the private X server (tools/lib), which keeps its screen in
# $scratch/fb/Xvfb_screen0.
start_screen() {
  mkdir -p "$scratch/fb"
  start_xvfb -fbdir "$scratch/fb" 2>"$scratch/xvfb.log" || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
}

# start_game BINARY [VAR=VALUE...]: starts the game in the current directory and waits until its
# window is up, focused, and a frame rate line says that a second of frames has gone by. Sets
# $window, and $X and $Y, the window's place on the screen.
start_game() {
  local binary=$1
  shift
  env SDL_VIDEODRIVER=x11 "$@" "$binary" >"$out" 2>"$err" &
  game=$!
  window=$(timeout 60 xdotool search --sync --pid "$game" | head -n 1)
  [ -n "$window" ] || fail "the game opened no window"
  within 60 grep -qE '^[0-9]+\.[0-9]$' "$out" || fail "no frame rate line on stdout"
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the game window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# screenshot NAME: copies the screen as it is now to $scratch/NAME.xwd and prints that path.
screenshot() {
  cp "$scratch/fb/Xvfb_screen0" "$scratch/$1.xwd" && echo "$scratch/$1.xwd"
}

# stop_game: SIGTERM, as a desktop's log-out would send; sets $status to the exit status.
stop_game() {
  kill -TERM "$game"
  end_game 30
}

# end_game SECONDS: waits for the game to end by itself; sets $status to its exit status.
end_game() {
  local tries=$(($1 * 5))
  while alive && [ $tries -gt 0 ]; do sleep 0.2; tries=$((tries - 1)); done
  alive && fail "the game did not end within $1 seconds"
  wait "$game"
  status=$?
  game=""
}
