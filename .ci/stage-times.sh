# Sourced by .ci/run: `stage NAME COMMAND...` runs a command as one stage of the run and
# notes its wall time and the CPU time (user and system) of every process it waited for;
# the table of stages is printed when the run ends, passed or failed.
# Bash's `times` gives the children's CPU, so nothing needs installing for it.

STAGE_ROWS=()

# Sets STAGE_CPU to the children's user and system seconds so far, as "user system".
# `times` must run in this shell, not in a command substitution (a subshell starts
# from zero), so its output goes through a file.
STAGE_TIMES_FILE="$(mktemp)"
stage_children_cpu() {
  times >"$STAGE_TIMES_FILE"
  # "1m2.500s 0m3.250s" on the second line -> "62.500 3.250"
  STAGE_CPU="$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); printf "%.3f ", p[1] * 60 + p[2] } }' \
    "$STAGE_TIMES_FILE")"
}

stage() {
  local name="$1" before after start status=0
  shift
  stage_children_cpu
  before="$STAGE_CPU"
  start="$EPOCHREALTIME"
  echo "=== stage: $name"
  # A subshell keeps errexit in force inside the stage's functions (it would be off
  # under `||`), and is waited for, so its CPU counts.
  set +e
  ( set -e; "$@" )
  status=$?
  set -e
  stage_children_cpu
  after="$STAGE_CPU"
  STAGE_ROWS+=("$name|$before|$after|$start|$EPOCHREALTIME|$status")
  awk -v name="$name" -v b="$before" -v a="$after" -v wall="$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { print e - s }')" '
    BEGIN { split(b, x, " "); split(a, y, " ")
            printf "=== stage %s: %.1f s user, %.1f s system, %.1f s wall\n", name, y[1] - x[1], y[2] - x[2], wall }'
  return $status
}

stage_report() {
  [ ${#STAGE_ROWS[@]} -eq 0 ] && return
  echo
  echo "CPU time by stage (seconds; $(nproc) cores):"
  printf '%s\n' "${STAGE_ROWS[@]}" | awk -F'|' '
    BEGIN { printf "  %-22s %9s %9s %9s %9s\n", "stage", "user", "system", "cpu", "wall" }
    {
      split($2, b, " "); split($3, a, " ")
      user = a[1] - b[1]; sys = a[2] - b[2]; wall = $5 - $4
      tu += user; ts += sys; tw += wall
      printf "  %-22s %9.1f %9.1f %9.1f %9.1f%s\n", $1, user, sys, user + sys, wall, ($6 == 0 ? "" : "  (failed)")
    }
    END { printf "  %-22s %9.1f %9.1f %9.1f %9.1f\n", "total", tu, ts, tu + ts, tw }'
}
trap 'stage_report; rm -f "$STAGE_TIMES_FILE"' EXIT
