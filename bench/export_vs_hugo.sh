#!/usr/bin/env bash
# Exports a synthetic site with quillora-cli and builds the equivalent Hugo site in
# the same run, and reports median times (wall and CPU), their ratios (quillora /
# hugo) and the peak memory of each program. The site is exported in two forms:
#   compact  the generated file, storing only the properties each object sets;
#   full     the same site opened and saved by Quillora (bench/resave_site.cpp),
#            storing every property of every object, as the program saves it.
#
#   bench/export_vs_hugo.sh [PAGES] [WIDGETS] [RUNS]     (default 1000 100 5)
#
# QUILLORA_CLI names the program to measure (default build/bin/quillora-cli);
# QUILLORA_BASELINE_CLI, when set, names a second one measured in the same run
# (before / after). RESAVE_SITE names the resaving program (default
# build/bin/resave_site). FORMS picks the forms (default "compact full"): the full
# form of a large site takes many times the memory of the compact one.
# Hugo and hyperfine are installed from Debian when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

pages=${1:-1000}
widgets=${2:-100}
runs=${3:-5}
cli=${QUILLORA_CLI:-build/bin/quillora-cli}
baseline=${QUILLORA_BASELINE_CLI:-}
resave=${RESAVE_SITE:-build/bin/resave_site}
forms=${FORMS:-compact full}

missing=()
command -v hugo >/dev/null 2>&1 || missing+=(hugo)
command -v hyperfine >/dev/null 2>&1 || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for program in "$cli" "$resave" ${baseline:+"$baseline"}; do
  [ -x "$program" ] || { echo "export_vs_hugo: build $program first (cmake --build build --target quillora-cli resave_site)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quillora-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "export_vs_hugo: $pages pages x $widgets widgets in $work"
python3 bench/make_bench_site.py "$work" --pages "$pages" --widgets "$widgets"
cases=()  # name, program, site file
for form in $forms; do
  file=site
  if [ "$form" = full ]; then
    file=full
    "$resave" "$work/library" "$work/site/site.quillora" "$work/site/full.quillora"
  fi
  echo "export_vs_hugo: $form site file $(du -m "$work/site/$file.quillora" | cut -f1) MB"
  cases+=("$form $cli $file")
  [ -n "$baseline" ] && cases+=("baseline-$form $baseline $file")
done
commands=()
for entry in "${cases[@]}"; do
  read -r name program file <<<"$entry"
  commands+=(--command-name "$name"
    "$program export $work/site/$file.quillora $work/out-$name --force --library $work/library")
done
hyperfine --runs "$runs" --warmup 1 --export-json "$work/times.json" "${commands[@]}" \
  --command-name hugo "hugo --quiet --source $work/hugo --destination $work/hugo-out"

for entry in "${cases[@]}"; do
  read -r name program file <<<"$entry"
  /usr/bin/time -f "%M" -o "$work/peak-$name" \
    "$program" export "$work/site/$file.quillora" "$work/out-$name" --force --library "$work/library"
  echo "export_vs_hugo: $name wrote $(ls "$work/out-$name"/*.htm | wc -l) pages"
done
/usr/bin/time -f "%M" -o "$work/peak-hugo" hugo --quiet --source "$work/hugo" --destination "$work/hugo-out"
echo "export_vs_hugo: hugo wrote $(find "$work"/hugo-out -name index.html | wc -l) pages"
python3 - "$work" "${cases[@]}" <<'PY'
import json, sys
work, names = sys.argv[1], [entry.split()[0] for entry in sys.argv[2:]]
results = {r["command"]: r for r in json.load(open(work + "/times.json"))["results"]}
def cpu(name):  # user and system time of the process and its threads, mean of the runs
    return results[name]["user"] + results[name]["system"]
def peak(name):  # maximum resident memory of one run, MB
    return int(open("%s/peak-%s" % (work, name)).read().split()[-1]) / 1024
hugo = results["hugo"]["median"]
print("export_vs_hugo: median hugo %.3f s (cpu %.3f s), peak %.0f MB" % (hugo, cpu("hugo"), peak("hugo")))
for name in names:
    median = results[name]["median"]
    print("export_vs_hugo: median %-16s %7.3f s, ratio %5.2f (cpu %7.3f s, ratio %5.2f), peak %6.0f MB"
          % (name, median, median / hugo, cpu(name), cpu(name) / cpu("hugo"), peak(name)))
PY
