#!/usr/bin/env python3
"""Turns Google Benchmark JSON from teskurl_bench into docs/benchmarks.md and the data file
for the growth plot. Usage: report.py RESULTS.json BENCHMARKS.md GROWTH.dat"""
import json
import os
import platform
import subprocess
import sys

TARGET = 1.05  # every member within 5% of its floor
# Below this the two sides still do the same Qt work; the gap is noise or code placement.
BELOW_FLOOR = 0.95
# The order of the public header; interleaved runs write the benchmarks in random order.
MEMBER_ORDER = ["Url(text)", "fromUserInput", "getScheme", "getHost", "toString",
                "decodeQueryParameters", "setScheme", "setQueryParameter", "percentEncode",
                "copy construction", "copy assignment", "move construction", "move assignment"]

# Explanations, kept by hand in bench/notes.md and appended as they stand: the report itself
# writes only what this run measured.
NOTES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notes.md")


def command_output(*command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def medians(results):
    found = {}
    for bench in results["benchmarks"]:
        if bench.get("aggregate_name") == "median":
            found[bench["run_name"]] = bench
    return found


def cvs(results):
    found = {}
    for bench in results["benchmarks"]:
        if bench.get("aggregate_name") == "cv":
            found[bench["run_name"]] = bench["real_time"]
    return found


def nanoseconds(bench):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[bench["time_unit"]]
    return bench["real_time"] * scale


def main(results_path, markdown_path, growth_path):
    with open(results_path) as handle:
        results = json.load(handle)
    median = medians(results)
    variation = cvs(results)
    context = results["context"]

    cpu = command_output("sh", "-c", "grep -m1 'model name' /proc/cpuinfo | cut -d: -f2")
    system = command_output("sh", "-c", ". /etc/os-release && echo $PRETTY_NAME")
    compiler = command_output("c++", "--version").splitlines()[0]
    qt = command_output("pkg-config", "--modversion", "Qt5Core")
    gbench = command_output("dpkg-query", "-W", "-f=${Version}", "libbenchmark-dev")
    # The corpus size from the members' own per-URL pairs: the growth series carry none, and
    # the Boost.URL rows run on a subset.
    corpus_sizes = {int(b["urls"]) for name, b in median.items()
                    if "urls" in b and not name.startswith(("growth/", "boost/"))}
    corpus_text = (f"a corpus of {corpus_sizes.pop()} generated URLs" if len(corpus_sizes) == 1
                   else "the generated corpus")

    lines = ["# Benchmarks", ""]
    lines += [
        "Written by `bench/run.sh` from one run on the machine below; run it again to "
        "refresh. Everything above the hand-kept notes at the end comes from that run. Each figure is the median of the repetitions, with the benchmarks "
        "interleaved at random and pinned to one core. The floor is the same work written "
        "directly on Qt with the same UTF-8 conversions at the boundary, on a `QUrl` the "
        "caller holds by value.",
        "",
        "## Machine",
        "",
        f"- CPU: {cpu.strip()}, {context.get('num_cpus')} cores at "
        f"{context.get('mhz_per_cpu')} MHz",
        f"- System: {platform.system()} {platform.release()}, {system}",
        f"- Compiler: {compiler}, Release (`-O3`)",
        f"- Qt: {qt}; Google Benchmark {gbench}",
        f"- Run: {context.get('date')}, {results['benchmarks'][0].get('repetitions', '?')} "
        "repetitions",
        "",
        "## Every member against its floor",
        "",
        f"Time per URL over {corpus_text} (ASCII, IDN, IPv4 and IPv6 hosts; 0 to 6 path "
        "segments; 0 to 20 query items; some fragments and escapes).",
        "",
        "| Member | through Url (ns) | directly on Qt (ns) | ratio | within 5% | variation (Url) |",
        "|---|---:|---:|---:|---|---:|",
    ]
    members = []
    for name in median:
        # A filtered run may hold one side of a pair only; such a member is left out.
        if (name.endswith("/Url") and not name.startswith(("growth/", "boost/"))
                and name[: -len("/Url")] + "/Qt" in median):
            members.append(name[: -len("/Url")])
    members.sort(key=lambda m: (MEMBER_ORDER.index(m) if m in MEMBER_ORDER else len(MEMBER_ORDER), m))
    missed = []
    below = []
    for member in members:
        through = median[member + "/Url"]
        floor = median[member + "/Qt"]
        urls = through.get("urls", 1)
        url_ns = nanoseconds(through) / urls
        qt_ns = nanoseconds(floor) / urls
        ratio = url_ns / qt_ns
        met = ratio <= TARGET
        if not met:
            missed.append((member, url_ns - qt_ns))
        if ratio < BELOW_FLOOR:
            below.append((member, qt_ns - url_ns))
        cv = variation.get(member + "/Url")
        cv_text = f"{cv * 100:.1f}%" if cv is not None else ""
        lines.append(f"| `{member}` | {url_ns:.1f} | {qt_ns:.1f} | {ratio:.3f} | "
                     f"{'yes' if met else '**no**'} | {cv_text} |")
    lines.append("")
    if missed:
        lines += ["Members above the target in this run (the notes below say why):", ""]
        for member, extra in missed:
            lines.append(f"- `{member}`: +{extra:.1f} ns per operation")
        lines.append("")
    elif members:
        lines += ["Every member is within 5% of its floor in this run.", ""]
    if below:
        lines += ["Members measured below their floor in this run (the notes below say how to "
                  "read that):", ""]
        for member, gap in below:
            lines.append(f"- `{member}`: -{gap:.1f} ns per operation")
        lines.append("")

    lines += [
        "## Growth",
        "",
        "![Growth curves](benchmarks-growth.svg)",
        "",
    ]
    series = [
        ("growth/decodeQueryParameters", "items", "decodeQueryParameters, per query item"),
        ("growth/setQueryParameter", "items", "setQueryParameter, per query item"),
        ("growth/Url(text)", "bytes", "Url(text), per byte of URL"),
        ("growth/toString", "bytes", "toString, per byte of URL"),
    ]
    with open(growth_path, "w") as data:
        for prefix, unit, title in series:
            points = []
            for name, bench in median.items():
                if name.startswith(prefix + "/"):
                    size = int(name.rsplit("/", 1)[1])
                    points.append((size, nanoseconds(bench) / size))
            points.sort()
            if not points:  # a filtered run
                continue
            data.write(f"# {title}\n")
            for size, per in points:
                data.write(f"{size} {per:.4f}\n")
            data.write("\n\n")
            lines += [f"**{title}**", "", f"| {unit} | total (µs) | ns per {unit[:-1]} |",
                      "|---:|---:|---:|"]
            for size, per in points:
                lines.append(f"| {size:,} | {per * size / 1000:,.1f} | {per:.2f} |")
            if len(points) >= 3:
                rest = [per for _, per in points[1:]]
                lines += ["", f"From the second size on, the largest cost per {unit[:-1]} is "
                              f"{max(rest) / min(rest):.2f} times the smallest."]
            lines.append("")
    boost = {name: bench for name, bench in median.items() if name.startswith("boost/")}
    subsets = {int(b["urls"]) for b in boost.values() if "urls" in b}
    if subsets:
        subset = subsets.pop() if len(subsets) == 1 else "some"
        lines += [
            "## Boost.URL, for context",
            "",
            "Boost.URL follows RFC 3986 strictly where Qt is tolerant: URLs with raw Unicode "
            "(IDN hosts, UTF-8 in paths or values) do not parse there, so both sides of this "
            f"table run on the {subset} corpus URLs that Boost.URL accepts. Boost.URL also does "
            "less work (no IDN handling, no UTF-16 conversion, no tolerant-mode repair, and its "
            "`url::buffer()` is the stored text itself), so this is context, not a contest.",
            "",
            "| Work | Boost.URL (ns per URL) | TeskUrl (ns per URL) |",
            "|---|---:|---:|",
        ]
        for work in ("parse", "toString", "decodeQueryParameters", "setQueryParameter"):
            theirs = boost.get(f"boost/{work}/Boost")
            ours = boost.get(f"boost/{work}/TeskUrl")
            if theirs and ours:
                lines.append(f"| {work} | {nanoseconds(theirs) / theirs['urls']:.1f} | "
                             f"{nanoseconds(ours) / ours['urls']:.1f} |")
        lines.append("")
    with open(NOTES) as notes:
        lines += [notes.read().rstrip("\n"), ""]
    with open(markdown_path, "w") as handle:
        handle.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
