"""The Neovim snippet of doc/language-server.md, run by headless Neovim as a user's init.lua:
the server starts for settings files only (a *.cosim.json file, or any JSON file below a
.cosim-settings marker), one server per project, and a package.json gets none.
Exits 77 (skipped) when nvim is not installed."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def snippet_of(page):
    with open(page, encoding="utf-8") as handle:
        text = handle.read()
    neovim = text.index("**Neovim**")
    return re.search(r"```lua\n(.*?)```", text[neovim:], re.S).group(1)


def write(path, text=""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def main(executable, page):
    nvim = shutil.which("nvim")
    if nvim is None:
        print("skipped: nvim is not installed (scripts/install-deps.sh installs neovim)")
        return SKIPPED
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "neovim_snippet.lua")
    with tempfile.TemporaryDirectory() as scratch:
        scratch = os.path.realpath(scratch)
        marked = os.path.join(scratch, "marked")
        named = os.path.join(scratch, "named")
        setup = '{"Settings": {}}\n'
        write(os.path.join(marked, ".cosim-settings"))
        write(os.path.join(marked, "fsi.json"), setup)
        write(os.path.join(marked, "cases", "cht.json"), setup)
        os.makedirs(os.path.join(named, ".git"))
        write(os.path.join(named, "runs", "server.cosim.json"), setup)
        write(os.path.join(scratch, "tool", "package.json"), '{"name": "tool"}\n')
        files = [os.path.join(marked, "fsi.json"), os.path.join(marked, "cases", "cht.json"),
                 os.path.join(named, "runs", "server.cosim.json"),
                 os.path.join(scratch, "tool", "package.json")]
        snippet = os.path.join(scratch, "init.lua")
        write(snippet, snippet_of(page))
        output = os.path.join(scratch, "clients.json")
        # The snippet starts "cosim-settings" from PATH, as a user's installation does.
        bin_folder = os.path.join(scratch, "bin")
        os.makedirs(bin_folder)
        os.symlink(executable, os.path.join(bin_folder, "cosim-settings"))
        environment = dict(os.environ, LSP_TEST_SNIPPET=snippet, LSP_TEST_FILES="\n".join(files),
                           LSP_TEST_OUTPUT=output,
                           PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""))
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"):
            environment[variable] = scratch
        subprocess.run([nvim, "--headless", "--clean", "-n", "-c", "luafile " + script],
                       env=environment, timeout=120, check=True, stdin=subprocess.DEVNULL)
        with open(output, encoding="utf-8") as handle:
            opened = json.load(handle)

    attached = [[(c["name"], c["root"]) for c in entry["clients"]] for entry in opened]
    want = [[("cosim-settings", marked)], [("cosim-settings", marked)],
            [("cosim-settings", named)], []]
    ids = [[c["id"] for c in entry["clients"]] for entry in opened]
    failures = []
    if attached != want:
        failures.append(f"attached {attached}, expected {want}")
    if ids[0] != ids[1]:
        failures.append(f"two files of one project got two servers: {ids[0]} and {ids[1]}")
    if ids[2] == ids[0]:
        failures.append("two projects share one server")
    for failure in failures:
        print(failure)
    if not failures:
        print("one server per project, for settings files only")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
