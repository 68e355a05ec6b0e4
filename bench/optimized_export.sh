#!/usr/bin/env bash
# Times the export of each demo site three ways with hyperfine: plain ("optimize
# output" set to "no"), optimized with an empty picture cache (cold) and
# optimized with the cache of an earlier export (warm).
#
#   bench/optimized_export.sh [RUNS]     (default 5)
#
# QUILLORA_CLI names the program to measure (default build/bin/quillora-cli).
# hyperfine is installed from Debian when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
cli=$(realpath "${QUILLORA_CLI:-build/bin/quillora-cli}")
[ -x "$cli" ] || { echo "optimized_export: build quillora-cli first" >&2; exit 1; }
if ! command -v hyperfine >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends hyperfine >/dev/null
fi

work=$(mktemp -d /tmp/quillora-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The benchmark's own cache and log, never the user's.
export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
cache="$XDG_CACHE_HOME/Quillora/pictures"

for demo in "$(dirname "$cli")"/template/*/*/; do
  name=$(basename "$demo")
  for value in no yes; do
    cp -r "$demo" "$work/$name-$value"
    python3 - "$work/$name-$value/$name.quillora" "$value" <<'PY'
import json, sys
path, value = sys.argv[1], sys.argv[2]
site = json.load(open(path, encoding="utf-8"))
props = [p for p in site["object"]["propertylist"] if p["property"]["name"] != "optimize-output"]
props.append({"property": {"name": "optimize-output", "type": "String", "value": {"int": 0, "str": value}}})
site["object"]["propertylist"] = sorted(props, key=lambda p: p["property"]["name"])
open(path, "w", encoding="utf-8").write(json.dumps(site, indent=3, sort_keys=True, ensure_ascii=False) + "\n")
PY
  done
  echo "== $name"
  hyperfine --warmup 1 --runs "$runs" --style basic \
    --command-name plain "'$cli' export '$work/$name-no/$name.quillora' '$work/out' --force" \
    --command-name optimized-cold --prepare "rm -rf '$cache'" "'$cli' export '$work/$name-yes/$name.quillora' '$work/out' --force" \
    --command-name optimized-warm "'$cli' export '$work/$name-yes/$name.quillora' '$work/out' --force"
done
