#!/usr/bin/env python3
"""Runs the command beside the tools a user could reach for instead, each as a process of its
own on the same files, with rounds interleaved (every tool on every file, then the next round)
so that a burst of load elsewhere on the machine falls on all of them. Writes each run's wall
time and peak resident set to a JSON file that bench/table.py reads.

  check   against Ajv (ajv-cli 5, Ajv 8, JSON Schema draft 2020-12, every error, the
          project's schema),
          python3-jsonschema (Draft 2020-12, every error) and `jq .`
  diff    against `diff <(jq -S . A) <(jq -S . B)`
  lsp     against vscode-json-language-server (vscode-langservers-extracted 4.10) with the
          schema: an edit of the broken file to its diagnostics, as an editor waits for them

The files are copies of the examples (bench/copies.py): fluid-structure.json, clean, and
broken.json, full of mistakes and broken references. A peer that is not installed is skipped,
with the reason in the results.

Usage: peers.py COMMAND LAUNCHER OUT.json [--rounds N] [--smoke] [--ajv DIR]
  COMMAND   the cosim-settings program
  LAUNCHER  cosim_bench_peak, which runs a program and gives its peak resident set
  --smoke   one round on small files, for CI: seconds, no network
  --ajv     a directory whose node_modules holds bench/peers' npm project (npm ci there)
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import copies  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = os.path.join(ROOT, "examples")
SCHEMA = os.path.join(ROOT, "schema", "cosim-settings.schema.json")

# Every error of a file, as Ajv's --all-errors lists them.
JSONSCHEMA_SCRIPT = """
import json, sys
from jsonschema.validators import validator_for
schema = json.load(open(sys.argv[1]))
document = json.load(open(sys.argv[2]))
errors = sum(1 for _ in validator_for(schema)(schema).iter_errors(document))
print(errors, "errors")
sys.exit(1 if errors else 0)
"""


def changed_copy(path, out):
    """The set-up at "path" with a few answers changed and an interface removed, for diff."""
    with open(path) as f:
        document = json.load(f)
    settings = document["Settings"]
    settings["MaximumIterations"] = 12
    participants = list(settings["CouplingParticipant"])
    settings["CouplingParticipant"][participants[len(participants) // 2]]["DisplayName"] = "Moved"
    interfaces = list(settings["CouplingInterface"])
    del settings["CouplingInterface"][interfaces[len(interfaces) // 3]]
    transfers = settings["CouplingInterface"][interfaces[-1]]["DataTransfer"]
    transfers[next(iter(transfers))]["RelaxationFactor"] = 0.5
    with open(out, "w") as f:
        json.dump(document, f, indent=2)


def make_files(directory, smoke):
    """(kind, label, path, keys) of every file, and the pairs that diff compares."""
    with open(os.path.join(EXAMPLES, "fluid-structure.json")) as f:
        clean = json.load(f)
    with open(os.path.join(EXAMPLES, "broken.json")) as f:
        broken = json.load(f)
    plan = [("clean", clean, copies.copies_for_keys(clean, keys))
            for keys in ([1000] if smoke else [1000, 100000, 800000])]
    plan += [("broken", broken, count) for count in ([10] if smoke else [970, 3880, 7767])]
    files = []
    for kind, document, count in plan:
        text = json.dumps(copies.copies(document, count), indent=2) + "\n"
        keys = copies.count_keys(json.loads(text))
        path = os.path.join(directory, f"{kind}-{keys}.json")
        with open(path, "w") as f:
            f.write(text)
        label = f"{kind}.json x {count}" if kind == "broken" else "fluid-structure.json x " \
            f"{count}"
        files.append({"kind": kind, "label": label, "path": path, "keys": keys,
                      "copies": count})
    pairs = []
    for file in files:
        if file["kind"] == "clean" and (smoke or file["keys"] >= 100000):
            changed = file["path"].replace(".json", "-changed.json")
            changed_copy(file["path"], changed)
            pairs.append({"label": file["label"], "keys": file["keys"],
                          "before": file["path"], "after": changed})
    return files, pairs


def run(launcher, argv):
    """Wall seconds, peak resident bytes, bytes written and the last line written. The program
    runs under the small launcher, since a child of this large process would take its peak as
    its own at exec."""
    argv = [shutil.which(argv[0]) or argv[0]] + argv[1:]
    with tempfile.NamedTemporaryFile() as out:
        start = time.perf_counter()
        launched = subprocess.run([launcher, out.name] + argv, capture_output=True, text=True,
                                  check=True)
        seconds = time.perf_counter() - start
        status, peak = (int(word) for word in launched.stdout.split())
        size = os.path.getsize(out.name)
        with open(out.name, "rb") as written:
            written.seek(max(0, size - 200))
            last = written.read().decode(errors="replace").strip().splitlines()
    return {"seconds": seconds, "peak_bytes": peak, "output_bytes": size, "status": status,
            "last_line": last[-1] if last else ""}


def tools(command, ajv_dir):
    """name -> (argv builder or None, the reason it is skipped)."""
    found = {
        "check": (lambda f: [command, "check", f], None),
        "check-json": (lambda f: [command, "check", "--format", "json", f], None),
        "load": (lambda f: [command, "query", f, "getEndTime"], None),
    }
    ajv = os.path.join(ajv_dir or "", "node_modules", ".bin", "ajv")
    if not ajv_dir or not os.path.exists(ajv):
        found["ajv"] = (None, "Ajv is not installed: npm ci in bench/peers (bench/run.sh does)")
    elif shutil.which("node") is None:
        found["ajv"] = (None, "node is not installed")
    else:
        # ajv-cli's option for the schema's draft (2020-12), as its manual names it.
        found["ajv"] = (lambda f: [ajv, "validate", "--spec=draft2020", "--all-errors", "-s",
                                   SCHEMA, "-d", f], None)
    # Debian's package, as the system's interpreter has it.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    if subprocess.run([python, "-c", "import jsonschema"], capture_output=True).returncode == 0:
        found["jsonschema"] = (lambda f: [python, "-c", JSONSCHEMA_SCRIPT, SCHEMA, f], None)
    else:
        found["jsonschema"] = (None, "python3-jsonschema is not installed")
    if shutil.which("jq"):
        found["jq"] = (lambda f: ["jq", ".", f], None)
    else:
        found["jq"] = (None, "jq is not installed (scripts/install-deps.sh --dev)")
    return found


def edit_runs(command, ajv_dir, path, edits):
    """Per language server: the milliseconds from each edit of "path" to its diagnostics, or
    the reason it is skipped."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "peers",
                          "edit-to-diagnostics.js")
    peer = os.path.join(ajv_dir or "", "node_modules", ".bin", "vscode-json-language-server")
    servers = {"lsp": [command, "lsp"], "json-language-server": [peer, "--stdio"]}
    found = {}
    for name, argv in servers.items():
        if shutil.which("node") is None:
            found[name] = "node is not installed"
            continue
        if not os.path.exists(argv[0]):
            found[name] = "vscode-json-language-server is not installed: npm ci in bench/peers"
            continue
        done = subprocess.run(["node", script, path, SCHEMA, str(edits)] + argv,
                              capture_output=True, text=True, env=dict(
                                  os.environ, NODE_PATH=os.path.join(ajv_dir or "",
                                                                     "node_modules")))
        found[name] = json.loads(done.stdout) if done.returncode == 0 else \
            f"failed: {done.stderr.strip()[-200:]}"
    return found


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("command")
    parser.add_argument("launcher")
    parser.add_argument("out")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--ajv")
    options = parser.parse_args()
    rounds = 1 if options.smoke else options.rounds
    available = tools(options.command, options.ajv)
    runs = []
    skipped_servers = {}
    with tempfile.TemporaryDirectory(prefix="cosim-peers-") as directory:
        files, pairs = make_files(directory, options.smoke)
        for round_number in range(rounds):
            for file in files:
                for name, (argv, _) in available.items():
                    if argv is None:
                        continue
                    result = run(options.launcher, argv(file["path"]))
                    runs.append({"round": round_number, "run": "check", "tool": name,
                                 "file": file["label"], "kind": file["kind"],
                                 "keys": file["keys"], **result})
            for pair in pairs:
                ours = run(options.launcher,
                           [options.command, "diff", pair["before"], pair["after"]])
                runs.append({"round": round_number, "run": "diff", "tool": "diff",
                             "file": pair["label"], "kind": "clean", "keys": pair["keys"],
                             **ours})
                if available["jq"][0] is not None:
                    theirs = run(options.launcher, [
                        "bash", "-c", f"diff <(jq -S . '{pair['before']}') <(jq -S . "
                        f"'{pair['after']}')"])
                    runs.append({"round": round_number, "run": "diff", "tool": "jq-diff",
                                 "file": pair["label"], "kind": "clean", "keys": pair["keys"],
                                 **theirs})
            # The broken file of about 100,000 keys, edited in the language servers.
            broken = [f for f in files if f["kind"] == "broken"][0]
            for name, found in edit_runs(options.command, options.ajv, broken["path"],
                                         1 if options.smoke else 3).items():
                if isinstance(found, str):
                    skipped_servers[name] = found
                    continue
                for edit in found["edits_ms"]:
                    runs.append({"round": round_number, "run": "lsp", "tool": name,
                                 "file": broken["label"], "kind": "broken",
                                 "keys": broken["keys"], "seconds": edit / 1000,
                                 "open_seconds": found["open_ms"] / 1000, "peak_bytes": 0})
            print(f"peers: round {round_number + 1} of {rounds} done", file=sys.stderr)
    skipped = {name: reason for name, (argv, reason) in available.items() if argv is None}
    skipped.update(skipped_servers)
    with open(options.out, "w") as f:
        json.dump({"peers": {"rounds": rounds, "runs": runs, "skipped": skipped}}, f, indent=1)


if __name__ == "__main__":
    main()
