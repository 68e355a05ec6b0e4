#!/usr/bin/env bash
# Times the sites that once made export and reading run away (bench/make_runaway_sites.py)
# with one or more builds of quillora-cli in the same run, and reports each run's
# wall time and peak memory.
#
#   bench/runaway_sites.sh CLI [CLI...]      (default build/bin/quillora-cli)
#
# IMAGES, OBJECTS and VIEWPORTS size the sites (default 40000 20000 4000); LIMIT caps
# each run in seconds (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build/bin/quillora-cli
limit=${LIMIT:-300}
work=$(mktemp -d /tmp/quillora-runaway.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 bench/make_runaway_sites.py "$work/sites" --images "${IMAGES:-40000}" --objects "${OBJECTS:-20000}" \
  --viewports "${VIEWPORTS:-4000}"

run() {  # label, command...
  local label=$1; shift
  /usr/bin/time -o "$work/time" -f "%e %M" timeout "$limit" "$@" >/dev/null 2>&1 || true
  local seconds kilobytes
  read -r seconds kilobytes < <(tail -1 "$work/time")
  local note=""
  [ "${seconds%.*}" -ge "$limit" ] && note="  (stopped at the limit)"
  printf '%-48s %9s s %10s kB%s\n' "$label" "$seconds" "$kilobytes" "$note"
}

for cli in "$@"; do
  echo "== $cli"
  rm -rf "$work/out"
  run "export of $(ls "$work/sites/images/pictures" | wc -l) distinct images" "$cli" export "$work/sites/images/site.quillora" "$work/out"
  run "render of the site with shared groups" "$cli" render "$work/sites/groups/site.quillora"
  run "render of the site with many viewports" "$cli" render "$work/sites/viewports/site.quillora"
done
