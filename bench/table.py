#!/usr/bin/env python3
"""Prints the figures of one benchmark run as Markdown tables, with the ratios to the floor and
to the peers, and each goal of the suite beside its ratio with pass or miss.

Usage: table.py RESULT.json [RESULT.json ...]   (Google Benchmark --benchmark_format=json)
"""

import json
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    """Name -> entry: of the repetitions of a benchmark, the fastest, as the run least
    disturbed by whatever else the machine was doing; aggregates are ignored. The runs of
    bench/peers.py come apart, as a list."""
    runs, context, peers = {}, None, []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        if "peers" in data:
            peers.append(data["peers"])
            continue
        context = context or data.get("context", {})
        for entry in data["benchmarks"]:
            if entry.get("run_type") == "aggregate":
                continue
            name = entry.get("run_name", entry["name"])
            best = runs.get(name)
            if best is None or (best.get("error_occurred") and not entry.get("error_occurred")) \
                    or (not entry.get("error_occurred") and entry["cpu_time"] < best["cpu_time"]):
                runs[name] = entry
    # "Memory/X/N/iterations:1" is known as "Memory/X/N".
    return {name.split("/iterations:")[0]: e for name, e in runs.items()}, context, peers


class Results:
    def __init__(self, entries):
        self.entries = entries

    def get(self, name):
        entry = self.entries.get(name)
        if entry is None or entry.get("error_occurred"):
            return None
        return entry

    def ns(self, name):
        entry = self.get(name)
        if entry is None:
            return None
        return entry["cpu_time"] * UNIT_NS[entry.get("time_unit", "ns")]

    def counter(self, name, counter):
        entry = self.get(name)
        return None if entry is None else entry.get(counter)

    def sizes(self, prefix):
        """The set-up sizes that benchmarks under "prefix/" ran on, smallest first."""
        found = set()
        for name in self.entries:
            if name.startswith(prefix + "/"):
                last = name.rsplit("/", 1)[1]
                if last.isdigit():
                    found.add(int(last))
        return sorted(found)


def fmt_ns(value):
    if value is None:
        return "-"
    if value >= 1e6:
        return f"{value / 1e6:.2f} ms"
    if value >= 1e3:
        return f"{value / 1e3:.2f} us"
    return f"{value:.1f} ns"


def fmt_ratio(value):
    return "-" if value is None else f"{value:.2f}x"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def keys_label(results, name, size):
    keys = results.counter(name, "keys")
    return f"{int(keys):,} keys" if keys else f"{size:,}"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def timed_section(results, title, rows, floor, sizes):
    """Each row's time per call and its ratio to "floor" at the same size."""
    header = ["benchmark"] + [keys_label(results, f"{floor}/{s}", s) for s in sizes]
    body = []
    for name, label in rows:
        cells = [label]
        for size in sizes:
            value = results.ns(f"{name}/{size}")
            base = results.ns(f"{floor}/{size}")
            cell = fmt_ns(value)
            if name != floor and value is not None:
                cell += f" ({fmt_ratio(ratio(value, base))})"
            cells.append(cell)
        body.append(cells)
    return f"**{title}**\n\n" + table(header, body)


PEER_NAMES = {"ajv": "Ajv", "jsonschema": "python3-jsonschema", "jq": "`jq .`"}
SERVER_NAMES = {"lsp": "cosim-settings lsp", "json-language-server": "vscode-json-language-server"}


class PeerRuns:
    """The runs of bench/peers.py: each tool's on each file, over the rounds."""

    def __init__(self, peers):
        self.runs = [run for p in peers for run in p["runs"]]
        self.skipped = {}
        for p in peers:
            self.skipped.update(p.get("skipped", {}))

    def files(self, run_kind):
        seen = []
        for run in self.runs:
            key = (run["file"], run["keys"], run["kind"])
            if run["run"] == run_kind and key not in seen:
                seen.append(key)
        return seen

    def of(self, run_kind, tool, file):
        return [r for r in self.runs if r["run"] == run_kind and r["tool"] == tool and
                r["file"] == file]

    def fastest(self, run_kind, tool, file):
        runs = self.of(run_kind, tool, file)
        return min(r["seconds"] for r in runs) if runs else None

    def peak(self, run_kind, tool, file):
        runs = self.of(run_kind, tool, file)
        return max(r["peak_bytes"] for r in runs) if runs else None

    def spread(self, run_kind, tool, file):
        runs = self.of(run_kind, tool, file)
        if not runs:
            return "-"
        times = sorted(r["seconds"] for r in runs)
        return f"{times[0]:.3f} s" if len(times) == 1 else \
            f"{times[0]:.3f}-{times[-1]:.3f} s"

    def diagnostics(self, file):
        """The count in check's summary line ("6791 errors, 0 warnings")."""
        for run in self.of("check", "check", file):
            words = run["last_line"].replace(",", "").split()
            if "errors" in words and "warnings" in words:
                return int(words[words.index("errors") - 1]) + \
                    int(words[words.index("warnings") - 1])
            if run["last_line"] == "no problems":
                return 0
        return None


def peer_sections(p, goal):
    """The tables of check and diff against their peers, and their goals."""
    out = []
    files = p.files("check")
    rows = []
    for label, keys, _ in files:
        ours = p.fastest("check", "check", label)
        cells = [label, f"{keys:,}", f"{p.spread('check', 'check', label)} / "
                 f"{(p.peak('check', 'check', label) or 0) / 1e6:.0f} MB"]
        for tool in PEER_NAMES:
            theirs = p.fastest("check", tool, label)
            cells.append("skipped" if tool in p.skipped else
                         f"{p.spread('check', tool, label)} ({fmt_ratio(ratio(theirs, ours))})")
        rows.append(cells)
    if rows:
        out.append("**check against the peers: wall time, the fastest to the slowest of the "
                   "rounds, and peak memory; a peer's ratio is its fastest over check's fastest "
                   "(above 1, check is ahead)**\n\n" +
                   table(["file", "keys", "check"] + list(PEER_NAMES.values()), rows))
    memory = []
    for label, keys, _ in files:
        tree = p.peak("check", "load", label)
        text, json_peak = p.peak("check", "check", label), p.peak("check", "check-json", label)
        written = max((r["output_bytes"] for r in p.of("check", "check-json", label)),
                      default=None)
        found = p.diagnostics(label)
        memory.append([label, f"{(tree or 0) / 1e6:.0f} MB",
                       f"{(text or 0) / 1e6:.0f} MB ({fmt_ratio(ratio(text, tree))})",
                       f"{(json_peak or 0) / 1e6:.0f} MB ({fmt_ratio(ratio(json_peak, tree))})",
                       "-" if found is None else f"{found:,}",
                       "-" if written is None else f"{written / 1e6:.2f} MB" +
                       (f", {written / found:,.0f} B a diagnostic" if found else "")])
    if memory:
        out.append("**check's memory against the loaded tree's (`query FILE getEndTime`), and "
                   "what `check --format json` writes**\n\n" +
                   table(["file", "loaded tree", "check", "check --format json", "diagnostics",
                          "JSON written"], memory))
    pairs = p.files("diff")
    if pairs:
        rows = [[label, f"{keys:,}", f"{p.spread('diff', 'diff', label)} / "
                 f"{(p.peak('diff', 'diff', label) or 0) / 1e6:.0f} MB",
                 "skipped" if "jq" in p.skipped else
                 f"{p.spread('diff', 'jq-diff', label)} "
                 f"({fmt_ratio(ratio(p.fastest('diff', 'jq-diff', label), p.fastest('diff', 'diff', label)))})"]
                for label, keys, _ in pairs]
        out.append("**diff against `diff <(jq -S . A) <(jq -S . B)`, B being A with four answers "
                   "changed and an interface removed**\n\n" +
                   table(["set-up", "keys", "diff", "jq -S and diff"], rows))
    edited = p.files("lsp")
    if edited:
        rows = [[label, f"{keys:,}", p.spread("lsp", "lsp", label),
                 "skipped" if "json-language-server" in p.skipped else
                 f"{p.spread('lsp', 'json-language-server', label)} "
                 f"({fmt_ratio(ratio(p.fastest('lsp', 'json-language-server', label), p.fastest('lsp', 'lsp', label)))})"]
                for label, keys, _ in edited]
        out.append("**An edit to its diagnostics in the language server against "
                   "vscode-json-language-server with the schema, each server's own pause after "
                   "an edit included (the fastest to the slowest edit)**\n\n" +
                   table(["file", "keys", "cosim-settings lsp", "vscode-json-language-server"],
                         rows))
    if p.skipped:
        out.append("Skipped: " + "; ".join(f"{PEER_NAMES.get(t, SERVER_NAMES.get(t, t))}: {why}"
                                           for t, why in p.skipped.items()) + ".")

    for label, keys, _ in files:
        if "ajv" not in p.skipped:
            goal(f"Ajv / check, {label} ({keys:,} keys)", ratio(
                p.fastest("check", "ajv", label), p.fastest("check", "check", label)), 1.0,
                at_least=True)
    broken = [(label, keys) for label, keys, kind in files if kind == "broken"]
    if len(broken) >= 2:
        (small, small_keys), (large, large_keys) = broken[0], broken[1]
        goal(f"check per key on broken references, {large_keys:,} / {small_keys:,} keys", ratio(
            p.fastest("check", "check", large) / large_keys,
            p.fastest("check", "check", small) / small_keys), 1.5)
    for label, keys, _ in pairs:
        if "jq" not in p.skipped:
            goal(f"jq -S and diff / diff, {keys:,} keys", ratio(
                p.fastest("diff", "jq-diff", label), p.fastest("diff", "diff", label)), 1.0,
                at_least=True)
    for label, keys, _ in edited:
        if "json-language-server" not in p.skipped and "lsp" not in p.skipped:
            goal(f"vscode-json-language-server / lsp, edit to diagnostics, {label}", ratio(
                p.fastest("lsp", "json-language-server", label), p.fastest("lsp", "lsp", label)),
                1.0, at_least=True)
    for label, keys, _ in files:
        if keys >= 100000:
            goal(f"check peak / the loaded tree's, {label}", ratio(
                p.peak("check", "check", label), p.peak("check", "load", label)), 1.5)
    if len(broken) >= 2:
        per = []
        for label, _ in (broken[0], broken[-1]):
            written = max(r["output_bytes"] for r in p.of("check", "check-json", label))
            per.append(written / max(1, p.diagnostics(label) or 1))
        goal(f"check --format json bytes a diagnostic, {broken[-1][1]:,} / {broken[0][1]:,} "
             "keys", ratio(per[1], per[0]), 1.1)
    return out


def main(paths):
    entries, context, peers = load(paths)
    r = Results(entries)
    sizes = r.sizes("Hit/Floor")
    small, large = (sizes[0], sizes[-1]) if sizes else (None, None)
    out = []
    if context:
        out.append(f"Run {context.get('date', '')} on {context.get('num_cpus', '?')} CPUs "
                   f"at {context.get('mhz_per_cpu', '?')} MHz; CPU time per call, the fastest of "
                   "the repetitions.")

    goals = []

    def goal(text, value, limit, at_least=False):
        if value is None:
            goals.append([text, "-", ("≥ " if at_least else "≤ ") + f"{limit:.2f}x", "not run"])
            return
        passed = value >= limit if at_least else value <= limit
        goals.append([text, fmt_ratio(value), ("≥ " if at_least else "≤ ") + f"{limit:.2f}x",
                      "pass" if passed else "MISS"])

    if not entries:
        # The peers' runs alone.
        out += peer_sections(PeerRuns(peers), goal)
        out.append("**Goals**\n\n" + table(["goal", "measured", "target", "result"], goals))
        print("\n\n".join(out))
        return

    out.append(timed_section(r, "Lookup of an existing key, ratio to the floor", [
        ("Hit/Floor", "unordered_map + get_if (floor)"),
        ("Hit/FindAbsolute", "find<T>, absolute key"),
        ("Hit/FindRelative", "find<T>, relative key"),
        ("Hit/PropertyTree", "Boost.PropertyTree get<T>"),
        ("Hit/NlohmannPointer", "nlohmann at(json_pointer)"),
    ], "Hit/Floor", sizes))
    out.append(timed_section(r, "Lookup of a missing key, ratio to the floor", [
        ("Miss/Floor", "unordered_map find (floor)"),
        ("Miss/ExistsAbsolute", "exists, absolute key"),
        ("Miss/ExistsRelative", "exists, relative key"),
        ("Miss/PropertyTree", "Boost.PropertyTree get_child_optional"),
        ("Miss/NlohmannPointer", "nlohmann contains(json_pointer)"),
    ], "Miss/Floor", sizes))

    hash_rows = [["58-byte key", fmt_ns(r.ns("Hash/Index/58B")), fmt_ns(r.ns("Hash/StdHash/58B")),
                  fmt_ratio(ratio(r.ns("Hash/Index/58B"), r.ns("Hash/StdHash/58B")))]]
    for size in sizes:
        index, std = r.ns(f"Hash/Index/{size}"), r.ns(f"Hash/StdHash/{size}")
        hash_rows.append([f"lookup keys of {size:,}", fmt_ns(index), fmt_ns(std),
                          fmt_ratio(ratio(index, std))])
    out.append("**The index hash alone**\n\n" +
               table(["keys", "index hash", "std::hash", "ratio"], hash_rows))

    query_sizes = r.sizes("Query/getAnalysisType")
    order = ["getAnalysisType", "getMaximumIterations", "getResultsOption",
             "isMeshImportOnInitialization", "getParticipantDisplayName", "getRegionTopology",
             "getQuantityType", "getParticipantName", "getFaceAlignment", "getTransferNames",
             "getStabilizationOption", "getMappingType"]
    found = {n.split("/")[1] for n in entries if n.startswith("Query/")}
    queries = [q for q in order if q in found] + sorted(found - set(order))
    # A query that reads single values has a floor: those values found by their full keys in
    # the map and copied out.
    floored = [q for q in queries if r.sizes(f"QueryFloor/{q}")]
    query_rows = []
    for query in queries:
        cells = [query]
        for size in query_sizes:
            value = r.ns(f"Query/{query}/{size}")
            cell = fmt_ns(value)
            if query in floored:
                floor = r.ns(f"QueryFloor/{query}/{size}")
                cell += f" / {fmt_ns(floor)} ({fmt_ratio(ratio(value, floor))})"
            cells.append(cell)
        query_rows.append(cells)
    out.append("**One exported query of each family** (a one-value query: / its floor, the "
               "values it reads found in the map by full key and copied out, and the ratio)\n\n" +
               table(["query"] + [keys_label(r, f"Query/getAnalysisType/{s}", s)
                                  for s in query_sizes], query_rows))

    walk = r.sizes("MaximumIterations/interfaces")
    if walk:
        out.append("**getMaximumIterations over server interfaces (every one is read)**\n\n" +
                   table(["interfaces", "per call", "per interface"],
                         [[f"{n:,}", fmt_ns(r.ns(f"MaximumIterations/interfaces/{n}")),
                           fmt_ns(1e9 * (r.counter(f"MaximumIterations/interfaces/{n}",
                                                   "per_interface") or 0))] for n in walk]))

    report_sizes = r.sizes("Report/Walk")
    if report_sizes:
        first = r.counter(f"Report/Walk/{report_sizes[0]}", "per_key")
        rows = []
        for size in report_sizes:
            per_key = r.counter(f"Report/Walk/{size}", "per_key")
            rows.append([keys_label(r, f"Report/Walk/{size}", size),
                         fmt_ns(r.ns(f"Report/Walk/{size}")),
                         fmt_ns(None if per_key is None else per_key * 1e9),
                         fmt_ratio(ratio(per_key, first))])
        out.append("**The report walk (every query for every entity), ratio per key to the "
                   "smallest set-up**\n\n" +
                   table(["set-up", "whole walk", "per key", "ratio"], rows))

    lsp_sizes = r.sizes("Lsp/Analysis")
    if lsp_sizes:
        rows = [[keys_label(r, f"Lsp/Analysis/{size}", size),
                 fmt_ns(r.ns(f"Lsp/Analysis/{size}")),
                 fmt_ns(1e9 * (r.counter(f"Lsp/Analysis/{size}", "per_key") or 0))]
                for size in lsp_sizes]
        out.append("**The language server's analysis of a document (load with source map, "
                   "check's diagnostics)**\n\n" +
                   table(["set-up", "analysis", "per key"], rows))

    load_sizes = r.sizes("Load/NlohmannParse")
    if load_sizes:
        rows = []
        for name, label in [("Load/Store", "loader into the store"),
                            ("Load/NlohmannParse", "nlohmann::json::parse"),
                            ("Load/PropertyTreeReadJson", "Boost read_json"),
                            ("Load/SimdjsonDom", "simdjson DOM parse (for scale)")]:
            cells = [label]
            for size in load_sizes:
                mbs = r.counter(f"{name}/{size}", "bytes_per_second")
                base = r.counter(f"Load/NlohmannParse/{size}", "bytes_per_second")
                cells.append("-" if mbs is None else
                             f"{mbs / 1e6:.0f} MB/s ({fmt_ratio(ratio(mbs, base))})")
            rows.append(cells)
        out.append("**Loading a settings file, MB/s and ratio to nlohmann::json::parse**\n\n" +
                   table(["loader"] + [keys_label(r, f"Load/NlohmannParse/{s}", s)
                                       for s in load_sizes], rows))

    memory_sizes = r.sizes("Memory/NlohmannDocument")
    if memory_sizes:
        rows = []
        for name, label in [("Memory/StoreLoaded", "store, loaded from the file"),
                            ("Memory/StoreWritten", "store, written through the API"),
                            ("Memory/NlohmannDocument", "nlohmann-json document"),
                            ("Memory/PropertyTree", "Boost property tree"),
                            ("Memory/FloorMap", "unordered_map floor")]:
            cells = [label]
            for size in memory_sizes:
                value = r.counter(f"{name}/{size}", "bytes_per_key")
                base = r.counter(f"Memory/NlohmannDocument/{size}", "bytes_per_key")
                cells.append("-" if value is None else
                             f"{value:.0f} ({fmt_ratio(ratio(value, base))})")
            rows.append(cells)
        out.append("**Memory, bytes per key as the allocator counts them, ratio to the "
                   "nlohmann document**\n\n" +
                   table(["structure"] + [keys_label(r, f"Memory/NlohmannDocument/{s}", s)
                                          for s in memory_sizes], rows))

    command_sizes = r.sizes("Command/LibraryWork")
    if command_sizes:
        out.append(timed_section(r, "The command's whole run, ratio to the library's work", [
            ("Command/LibraryWork", "load with the source map + report walk (the library's work)"),
            ("Command/Check", "check, output discarded"),
            ("Command/Report", "report, output discarded"),
        ], "Command/LibraryWork", command_sizes))

    peak_sizes = r.sizes("CommandPeak/Load")
    if peak_sizes:
        rows = []
        for name, label in [("Load", "query getEndTime (the loaded tree)"), ("Check", "check"),
                            ("Report", "report"), ("ReportJson", "report --format json")]:
            cells = [label]
            for size in peak_sizes:
                peak = r.counter(f"CommandPeak/{name}/{size}", "peak_bytes")
                base = r.counter(f"CommandPeak/Load/{size}", "peak_bytes")
                written = r.counter(f"CommandPeak/{name}/{size}", "output_bytes")
                cell = "-" if peak is None else f"{peak / 1e6:.1f} MB"
                if name != "Load" and peak is not None:
                    cell += f" ({fmt_ratio(ratio(peak, base))}), writes {written / 1e6:.2f} MB"
                cells.append(cell)
            rows.append(cells)
        out.append("**The command as a process: peak memory (maximum resident set), ratio to the "
                   "loaded tree's, and what it writes**\n\n" +
                   table(["run"] + [keys_label(r, f"CommandPeak/Load/{s}", s) for s in peak_sizes],
                         rows))

    # The goals, each with its measured ratio.
    if sizes:
        for kind, label in [("FindAbsolute", "absolute"), ("FindRelative", "relative")]:
            goal(f"find<T> hit, {label} key, {large:,} / floor", ratio(
                r.ns(f"Hit/{kind}/{large}"), r.ns(f"Hit/Floor/{large}")), 1.1)
            goal(f"find<T> hit, {label} key, {small:,} / floor", ratio(
                r.ns(f"Hit/{kind}/{small}"), r.ns(f"Hit/Floor/{small}")), 1.2)
        for kind, label in [("ExistsAbsolute", "absolute"), ("ExistsRelative", "relative")]:
            goal(f"exists miss, {label} key, {large:,} / floor miss", ratio(
                r.ns(f"Miss/{kind}/{large}"), r.ns(f"Miss/Floor/{large}")), 1.2)
        for size in sizes:
            goal(f"relative find<T> / absolute find<T>, {size:,}", ratio(
                r.ns(f"Hit/FindRelative/{size}"), r.ns(f"Hit/FindAbsolute/{size}")), 1.0)
        goal(f"index hash / std::hash, keys of {large:,}", ratio(
            r.ns(f"Hash/Index/{large}"), r.ns(f"Hash/StdHash/{large}")), 1.0)
    for query in floored:
        for size in query_sizes:
            goal(f"{query} / its floor, {size:,}", ratio(
                r.ns(f"Query/{query}/{size}"), r.ns(f"QueryFloor/{query}/{size}")), 2.0)
    if report_sizes:
        goal(f"report per key, {report_sizes[-1]:,} / {report_sizes[0]:,}", ratio(
            r.counter(f"Report/Walk/{report_sizes[-1]}", "per_key"),
            r.counter(f"Report/Walk/{report_sizes[0]}", "per_key")), 1.5)
    if load_sizes:
        checks = [(load_sizes[-1], 3.0)] + ([(load_sizes[0], 2.0)] if len(load_sizes) > 1 else [])
        for size, limit in checks:
            goal(f"loading MB/s / nlohmann::json::parse MB/s, {size:,}", ratio(
                r.counter(f"Load/Store/{size}", "bytes_per_second"),
                r.counter(f"Load/NlohmannParse/{size}", "bytes_per_second")), limit,
                at_least=True)
    if memory_sizes:
        big = memory_sizes[-1]
        goal(f"store bytes per key / nlohmann document, {big:,}", ratio(
            r.counter(f"Memory/StoreLoaded/{big}", "bytes_per_key"),
            r.counter(f"Memory/NlohmannDocument/{big}", "bytes_per_key")), 1.0)
    for size in [s for s in command_sizes if s >= 100000]:
        for name, label in [("Check", "check"), ("Report", "report")]:
            goal(f"{label} / the library's work, {size:,}", ratio(
                r.ns(f"Command/{name}/{size}"), r.ns(f"Command/LibraryWork/{size}")), 2.0)
    for size in [s for s in peak_sizes if s >= 100000]:
        base = r.counter(f"CommandPeak/Load/{size}", "peak_bytes")
        for name, label in [("Check", "check"), ("Report", "report")]:
            goal(f"{label} peak memory / the loaded tree's, {size:,}", ratio(
                r.counter(f"CommandPeak/{name}/{size}", "peak_bytes"), base), 2.0)
        # The same peak, within the few pages by which one resident set differs from the next.
        goal(f"report --format json peak memory / the text report's, {size:,}", ratio(
            r.counter(f"CommandPeak/ReportJson/{size}", "peak_bytes"),
            r.counter(f"CommandPeak/Report/{size}", "peak_bytes")), 1.02)
        goal(f"report --format json size / the text report's, {size:,}", ratio(
            r.counter(f"CommandPeak/ReportJson/{size}", "output_bytes"),
            r.counter(f"CommandPeak/Report/{size}", "output_bytes")), 2.0)
    if peers:
        out += peer_sections(PeerRuns(peers), goal)
    out.append("**Goals**\n\n" + table(["goal", "measured", "target", "result"], goals))
    print("\n\n".join(out))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
