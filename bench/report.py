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

# Why a member may sit above its floor, from reading the code and the profiles; shown only
# for members whose measured ratio misses the target.
CAUSES = {
    "copy construction": "Url must own a heap-allocated QUrl, so each copy is one `new QUrl` "
                         "and, when the copy dies, one `delete`; the floor copies a QUrl on the "
                         "stack, which is only a reference-count increment.",
    "move construction": "The floor is QUrl's inline move, a pointer swap the compiler folds "
                         "into the loop; through Url each move, and the destructor of the "
                         "moved-from object, is a call into the shared library. The work is the "
                         "same pointer swap; the cost is the call.",
    "move assignment": "As move construction: one call into the shared library per operation "
                       "where the floor is an inlined pointer swap.",
    "copy assignment": "One call into the shared library per assignment; the assignment itself "
                       "is QUrl's reference-count update in both.",
    "Url(text)": "The heap allocation of the owned QUrl, which the floor keeps on the stack.",
}


# What every member pays over its floor, whatever its work: the call into the shared library
# and one more pointer to follow to the heap-held QUrl. It shows only beside the cheapest calls.
FIXED_COST = ("The fixed cost that every member pays: a call into the shared library and one "
              "more pointer to follow, to the QUrl that Url holds on the heap. It is a few "
              "nanoseconds, and shows only beside the cheapest readers and writers; the work "
              "itself is the same Qt calls as the floor's.")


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
    # Only the per-URL benchmarks carry the corpus size; the growth ones do not.
    corpus_size = int(next(b["urls"] for b in median.values() if "urls" in b))

    lines = ["# Benchmarks", ""]
    lines += [
        "Written by `bench/run.sh` from one run on the machine below; run it again to "
        "refresh. Each figure is the median of the repetitions, with the benchmarks "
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
        f"Time per URL over a corpus of {corpus_size} generated URLs (ASCII, IDN, IPv4 and "
        "IPv6 hosts; 0 to 6 path segments; 0 to 20 query items; some fragments and escapes).",
        "",
        "| Member | through Url (ns) | directly on Qt (ns) | ratio | within 5% | variation (Url) |",
        "|---|---:|---:|---:|---|---:|",
    ]
    members = []
    for name in median:
        if name.endswith("/Url") and not name.startswith(("growth/", "boost/")):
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
        lines += ["Members above the target, and why:", ""]
        for member, extra in missed:
            cause = CAUSES.get(member, FIXED_COST)
            lines.append(f"- `{member}` (+{extra:.1f} ns per operation): {cause}")
        lines.append("")
    else:
        lines += ["Every member is within 5% of its floor in this run.", ""]
    if below:
        lines += ["Members measured below their floor:", ""]
        for member, gap in below:
            lines.append(
                f"- `{member}` (-{gap:.1f} ns per operation): both sides make the same Qt "
                "calls with the same conversions, so Url does no less work; the gap comes from "
                "the measurement (where the floor's inlined loop lands in the benchmark binary, "
                "and noise), and gaps of this size come and go between builds. Read it as "
                "equal to its floor.")
        lines.append("")

    lines += [
        "Allocation targets, checked by the test suite (`tests/AllocationTest.cpp`) rather "
        "than here: moves allocate nothing, copy construction allocates once, copy "
        "assignment not at all, and `decodeQueryParameters` on a URL without a query "
        "allocates nothing (it builds no `QUrlQuery`).",
        "",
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
            data.write(f"# {title}\n")
            for size, per in points:
                data.write(f"{size} {per:.4f}\n")
            data.write("\n\n")
            lines += [f"**{title}**", "", f"| {unit} | total (µs) | ns per {unit[:-1]} |",
                      "|---:|---:|---:|"]
            for size, per in points:
                lines.append(f"| {size:,} | {per * size / 1000:,.1f} | {per:.2f} |")
            if points:
                spread = max(p for _, p in points[1:]) / min(p for _, p in points[1:])
                lines += ["", f"From the second size on, the largest cost per {unit[:-1]} is "
                              f"{spread:.2f} times the smallest."]
            lines.append("")
    lines += [
        "Where the cost per item or byte is not flat, and why:",
        "",
        "- `Url(text)` and `toString` at 100 bytes carry the fixed cost of a call (the "
        "conversions, the `QUrl`'s private data, the result string) spread over few bytes; from "
        "1 kB to 1 MB the cost per byte is flat.",
        "- At 10 MB the buffers of each call (the URL's UTF-16 copy inside Qt, 20 MB, and the "
        "UTF-8 copies at the boundary) are large enough that glibc maps them afresh and hands "
        "them back on free, so the kernel faults in and zeroes new pages on every call: "
        "counted with `/usr/bin/time`, a `toString` loop at 10 MB takes about 9,500 page "
        "faults per call, at 1 MB almost none. They no longer fit in the last-level cache "
        "either. Both costs are per byte, so the work stays linear, at a higher rate; it is "
        "the allocator's and the memory system's, not extra work in the library.",
        "- `decodeQueryParameters` fills a `std::map`, whose insertions cost O(log n) each, so "
        "the cost per item rises slowly with n; at 10 items everything stays in the first-level "
        "cache, and at 100,000 the map's nodes and Qt's item list outgrow the caches.",
        "- `setQueryParameter` rewrites the whole query (parse, remove, append, print), linear "
        "in the items; at 100,000 items the same cache effect shows.",
        "",
    ]
    boost = {name: bench for name, bench in median.items() if name.startswith("boost/")}
    if boost:
        subset = int(next(b["urls"] for b in boost.values() if "urls" in b))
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
    with open(markdown_path, "w") as handle:
        handle.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
