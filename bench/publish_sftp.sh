#!/usr/bin/env bash
# Publishes a generated site over SFTP to an sshd started on 127.0.0.1 (as the
# publish tests do), then edits one page and publishes again; prints the files,
# bytes and seconds of both publishes.
#
#   bench/publish_sftp.sh [PAGES] [WIDGETS] [JOBS]     (default 1000 10 4)
#
# QUILLORA_CLI names the program (default build/bin/quillora-cli).
set -euo pipefail
cd "$(dirname "$0")/.."

pages=${1:-1000}
widgets=${2:-10}
jobs=${3:-4}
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
# system) of one publish: on a busy machine the wall time mostly waits.
publish() {
  local label=$1
  shift
  local TIMEFORMAT='%R %U %S'
  { time "$cli" publish "$site" "$target" --library "$library" --identity "$work/userkey" --jobs "$jobs" "$@" \
      >"$work/output" 2>"$work/errors"; } 2>"$work/time"
  local files bytes wall user system
  files=$(grep -c '^uploaded ' "$work/output" || true)
  bytes=$(sed -n 's/.*files uploaded (\([0-9]*\) bytes).*/\1/p' "$work/output")
  read -r wall user system <"$work/time"
  printf '%-24s %6d files  %10d bytes  %6.2f s wall  %6.2f s processor\n' "$label" "$files" "$bytes" "$wall" \
    "$(awk "BEGIN { print $user + $system }")"
}

echo "site: $pages pages of $widgets widgets; $jobs connections"
publish "first publish" --accept-host-key "$fingerprint"
python3 - "$site" <<'EDIT'
import json, sys
path = sys.argv[1]
with open(path) as f:
    site = json.load(f)
page = site["object"]["children"][len(site["object"]["children"]) // 2]["object"]
page["propertylist"].append({"property": {"name": "title", "type": "String", "value": {"int": 0, "str": "Edited"}}})
with open(path, "w") as f:
    json.dump(site, f)
EDIT
publish "after editing one page"
