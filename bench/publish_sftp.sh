#!/usr/bin/env bash
# Publishes a generated site over SFTP to an sshd started on 127.0.0.1 (as the
# publish tests do), then edits one page and publishes again; prints the files,
# bytes and seconds of both publishes.
#
#   bench/publish_sftp.sh [PAGES] [WIDGETS] [JOBS] [ROUNDS]     (default 1000 10 4 5)
#
# The second publish (one page edited) is repeated ROUNDS times, each after a
# new edit, and its median wall and processor times are printed; then the
# export alone and a dry run, to show where the time goes.
#
# QUILLORA_CLI names the program (default build/bin/quillora-cli).
set -euo pipefail
cd "$(dirname "$0")/.."

pages=${1:-1000}
widgets=${2:-10}
jobs=${3:-4}
rounds=${4:-5}
cli=$(realpath "${QUILLORA_CLI:-build/bin/quillora-cli}")
work=$(mktemp -d "${TMPDIR:-/tmp}/publish-bench.XXXXXX")
sshd_pid=""
cleanup() {
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

python3 bench/make_bench_site.py "$work/gen" --pages "$pages" --widgets "$widgets" >/dev/null
site="$work/gen/site/site.quillora"
library="$work/gen/library"

# sshd on a free port with keys of its own, run as this user.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
ssh-keygen -q -t ed25519 -N '' -f "$work/hostkey"
ssh-keygen -q -t ed25519 -N '' -f "$work/userkey"
cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/hostkey
AuthorizedKeysFile $work/userkey.pub
PidFile none
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
LogLevel ERROR
CONFIG
[ "$(id -u)" -eq 0 ] && mkdir -p /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.05; done

export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
target="sftp://$(id -un)@127.0.0.1:$port$work/remote"
fingerprint=$(ssh-keygen -l -f "$work/hostkey.pub" | awk '{print $2}')

# Prints the files and bytes sent, the wall time and the processor time (user +
# system) of one run of the program; keeps the two times for the medians.
walls=()
processors=()
measure() {
  local label=$1
  shift
  local TIMEFORMAT='%R %U %S'
  { time "$cli" "$@" >"$work/output" 2>"$work/errors"; } 2>"$work/time"
  local files bytes wall user system processor
  files=$(grep -c '^uploaded ' "$work/output" || true)
  bytes=$(sed -n 's/.*files uploaded (\([0-9]*\) bytes).*/\1/p' "$work/output")
  read -r wall user system <"$work/time"
  processor=$(awk "BEGIN { print $user + $system }")
  walls+=("$wall")
  processors+=("$processor")
  printf '%-28s %6d files  %10d bytes  %6.2f s wall  %6.2f s processor\n' "$label" "$files" "${bytes:-0}" "$wall" \
    "$processor"
}

publish() {
  local label=$1
  shift
  measure "$label" publish "$site" "$target" --library "$library" --identity "$work/userkey" --jobs "$jobs" "$@"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Gives the page in the middle of the site a new title.
edit_one_page() {
  python3 - "$site" "$1" <<'EDIT'
import json, sys
path, title = sys.argv[1], sys.argv[2]
with open(path) as f:
    site = json.load(f)
page = site["object"]["children"][len(site["object"]["children"]) // 2]["object"]
page["propertylist"] = [p for p in page["propertylist"] if p["property"]["name"] != "title"]
page["propertylist"].append({"property": {"name": "title", "type": "String", "value": {"int": 0, "str": title}}})
with open(path, "w") as f:
    json.dump(site, f)
EDIT
}

echo "site: $pages pages of $widgets widgets; $jobs connections; load $(cut -d' ' -f1-3 /proc/loadavg)"
publish "first publish" --accept-host-key "$fingerprint"
walls=()
processors=()
for round in $(seq "$rounds"); do
  edit_one_page "Edited $round"
  publish "after editing one page ($round)"
done
echo "second publish, median of $rounds: $(median "${walls[@]}") s wall, $(median "${processors[@]}") s processor"

# Where the time of such a publish goes: the export alone, and a dry run
# (export, hashing and reading the remote manifest, nothing sent).
walls=()
processors=()
for round in $(seq "$rounds"); do
  rm -rf "$work/export"
  measure "export only ($round)" export "$site" "$work/export" --library "$library"
done
echo "export only, median of $rounds: $(median "${walls[@]}") s wall, $(median "${processors[@]}") s processor"
walls=()
processors=()
for round in $(seq "$rounds"); do
  edit_one_page "Dry $round"
  publish "dry run ($round)" --dry-run
done
echo "dry run, median of $rounds: $(median "${walls[@]}") s wall, $(median "${processors[@]}") s processor"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
