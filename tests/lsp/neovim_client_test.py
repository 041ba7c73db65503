"""Neovim's built-in language client on a settings file: the diagnostics it receives from
`cosim-settings lsp` equal those of `cosim-settings check --format json`, line for line.
Exits 77 (skipped) when nvim is not installed."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def main(executable, settings_file):
    nvim = shutil.which("nvim")
    if nvim is None:
        print("skipped: nvim is not installed (scripts/install-deps.sh installs neovim)")
        return SKIPPED
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "neovim_client.lua")
    with tempfile.TemporaryDirectory() as scratch:
        output = os.path.join(scratch, "diagnostics.json")
        environment = dict(os.environ, COSIM_SETTINGS=executable, LSP_TEST_FILE=settings_file,
                           LSP_TEST_OUTPUT=output)
        # Neovim's state, cache and log stay in the scratch directory.
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
            environment[variable] = scratch
        subprocess.run([nvim, "--headless", "--clean", "-n", "-c", "luafile " + script],
                       env=environment, timeout=120, check=True, stdin=subprocess.DEVNULL)
        with open(output, encoding="utf-8") as handle:
            received = json.load(handle)
    check = subprocess.run([executable, "check", "--format", "json", settings_file],
                           capture_output=True, text=True, timeout=60)
    expected = json.loads(check.stdout)["diagnostics"]

    def key(diagnostic, message):
        return (diagnostic["line"], diagnostic["column"], diagnostic["rule"],
                diagnostic["severity"], message)

    # Neovim shows the message alone, so the server's message ends with check's suggestion.
    def suggested(diagnostic):
        suggestion = diagnostic["suggestion"]
        return diagnostic["message"] + (
            "" if suggestion is None else f"; did you mean {json.dumps(suggestion, ensure_ascii=False)}?")

    want = sorted(key(d, suggested(d)) for d in expected)
    got = sorted(key(d, d["message"]) for d in received["diagnostics"])
    if not received["arrived"] or got != want:
        print("check:  ", json.dumps(want, indent=1))
        print("neovim: ", json.dumps(got, indent=1))
        return 1
    print(f"{len(got)} diagnostics equal check's")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
