# Shared by the process tests (sourced): a work folder removed at exit with every program the
# test started (their ids in `pids`), fail, wait_for, and the program's environment.

work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# What a program that stopped answering was doing, for the failure's report: the windows on the
# display (and a screenshot of it into $MUROVEL_FAILURE_SHOT when set), the end of its log ($2)
# and, where gdb is installed, every thread's stack.
describe_program() {
  local pid="$1" log="$2"
  echo "--- windows on the display:" >&2
  xdotool search --onlyvisible --name '.' getwindowname %@ >&2 2>/dev/null || true
  command -v xwininfo > /dev/null && { xwininfo -root -tree 2>/dev/null | grep -v "^$" >&2; } || true
  [ -n "${MUROVEL_FAILURE_SHOT:-}" ] && import -window root "$MUROVEL_FAILURE_SHOT" 2>/dev/null || true
  echo "--- the program's log:" >&2
  tail -n 40 "$log" >&2 || true
  if command -v gdb > /dev/null && kill -0 "$pid" 2>/dev/null; then
    echo "--- its threads:" >&2
    timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt 25" 2>/dev/null | grep -E '^(Thread|#)' >&2 || true
  fi
}

# Waits up to $2 seconds for the command in $1 to succeed.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}

export MUROVEL_NO_OPENGL=1
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
