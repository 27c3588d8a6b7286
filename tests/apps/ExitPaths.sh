#!/usr/bin/env bash
# bash ExitPaths.sh CLIENT
# The client's ways out other than a finished road: each says plainly what happened and ends with
# its own exit code. Everything runs on fresh folders under the system's temporary folder.
set -uo pipefail
client="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/ashfang-exit-XXXXXXXX")"
listener=""
cleanup() {
  if [[ -n "$listener" ]]; then kill "$listener" 2>/dev/null; wait "$listener" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

# expect NAME WANTED_STATUS TEXT STATUS FILE
expect() {
  local name="$1" wanted="$2" text="$3" status="$4" file="$5"
  if [[ "$status" -ne "$wanted" ]]; then
    echo "FAIL $name: exit $status, wanted $wanted"; sed 's/^/  | /' "$file"; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$text" "$file"; then
    echo "FAIL $name: no line with \"$text\""; sed 's/^/  | /' "$file"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

# A data folder that cannot be made: its place is taken by a file.
touch "$work/taken"
"$client" --headless --frames 10 --data-dir "$work/taken/data" >"$work/folder.txt" 2>&1
expect "data folder that cannot be made" 1 "cannot make the data folder $work/taken/data: Not a directory" $? \
  "$work/folder.txt"

# A backend that refuses connections.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
"$client" --headless --frames 10 --data-dir "$work/refused" --cloud "http://127.0.0.1:$port" >"$work/refused.txt" 2>&1
expect "backend that refuses" 1 "ashfang: the backend at http://127.0.0.1:$port does not answer:" $? "$work/refused.txt"

# A backend that takes the connection and never answers: the start-up gives up within its bound.
python3 - "$work/port" <<'EOF' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    conn, _ = s.accept()
    held.append(conn)
EOF
listener=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
silent="$(cat "$work/port")"
"$client" --headless --frames 10 --data-dir "$work/silent" --cloud "http://127.0.0.1:$silent" >"$work/silent.txt" 2>&1
expect "backend that never answers" 1 "ashfang: the backend at http://127.0.0.1:$silent does not answer:" $? \
  "$work/silent.txt"

# Ctrl-C while the client runs: it says it was stopped, not that a limit was reached, and ends
# with the shell's code for SIGINT.
"$client" --headless --data-dir "$work/interrupted" >"$work/sigint.txt" 2>&1 &
run=$!
for _ in $(seq 1200); do grep -q "^menu: main menu reached" "$work/sigint.txt" && break; sleep 0.1; done
kill -INT "$run"
wait "$run"
expect "Ctrl-C" 130 "stopped: the run was interrupted (Ctrl-C)" $? "$work/sigint.txt"
if grep -q "frame limit" "$work/sigint.txt"; then
  echo "FAIL Ctrl-C: blames the frame limit"; failures=$((failures + 1))
fi

exit "$failures"
