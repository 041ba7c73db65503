#!/usr/bin/env python3
"""Writes a set-up made of many copies of an example: copy i renames each participant,
interface, reference frame (but the global one) and instancing with the suffix "-i", and the
sides' references with them, so that every copy is coupled within itself and a mistake planted
in the example is planted in every copy (a side naming "Thermal", which no copy declares, names
"Thermal-i"). The analysis-wide settings are the example's, once.

Usage: copies.py EXAMPLE.json COPIES [OUT.json]      (standard output without OUT)
       copies.py EXAMPLE.json --keys N [OUT.json]    as many copies as make about N keys
"""

import json
import sys

GLOBAL_FRAME = "GlobalReferenceFrame"
ENTITY_KINDS = ("CouplingParticipant", "CouplingInterface")
LIBRARY_KINDS = ("ReferenceFrame", "Instancing")
SIDE_REFERENCES = ("Participant", "ReferenceFrame", "Instancing")


def count_keys(value):
    """The members and array elements below "value", each one key."""
    if isinstance(value, dict):
        return sum(1 + count_keys(child) for child in value.values())
    if isinstance(value, list):
        return sum(1 + count_keys(child) for child in value)
    return 0


def renamed(name, suffix):
    return name if name in ("", GLOBAL_FRAME) else name + suffix


def copy_of(settings, suffix):
    """The entities of one copy, as a dict of their parent directories."""
    out = {kind: {} for kind in ENTITY_KINDS}
    out["Library"] = {kind: {} for kind in LIBRARY_KINDS}
    for name, participant in settings.get("CouplingParticipant", {}).items():
        out["CouplingParticipant"][renamed(name, suffix)] = participant
    for name, interface in settings.get("CouplingInterface", {}).items():
        copied = dict(interface)
        for side in ("One", "Two"):
            for reference in SIDE_REFERENCES:
                key = f"Side{side}{reference}"
                if isinstance(copied.get(key), str):
                    copied[key] = renamed(copied[key], suffix)
        out["CouplingInterface"][renamed(name, suffix)] = copied
    for kind in LIBRARY_KINDS:
        for name, item in settings.get("Library", {}).get(kind, {}).items():
            out["Library"][kind][renamed(name, suffix)] = item
    return out


def copies(document, count):
    settings = document["Settings"]
    merged = {key: value for key, value in settings.items()
              if key not in ENTITY_KINDS and key != "Library"}
    merged["Library"] = {kind: {} for kind in LIBRARY_KINDS}
    for kind in ENTITY_KINDS:
        merged[kind] = {}
    for i in range(1, count + 1):
        copy = copy_of(settings, f"-{i}")
        for kind in ENTITY_KINDS:
            merged[kind].update(copy[kind])
        for kind in LIBRARY_KINDS:
            merged["Library"][kind].update(copy["Library"][kind])
    for kind in LIBRARY_KINDS:
        if not merged["Library"][kind] and kind not in settings.get("Library", {}):
            del merged["Library"][kind]
    return {"Settings": merged}


def copies_for_keys(document, keys):
    one = count_keys(copies(document, 1))
    two = count_keys(copies(document, 2))
    return max(1, round((keys - one) / (two - one)) + 1)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    with open(argv[1]) as f:
        document = json.load(f)
    rest = argv[2:]
    if rest[0] == "--keys":
        count = copies_for_keys(document, int(rest[1]))
        rest = rest[2:]
    else:
        count = int(rest[0])
        rest = rest[1:]
    text = json.dumps(copies(document, count), indent=2) + "\n"
    if rest:
        with open(rest[0], "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    print(f"{count} copies, {count_keys(copies(document, count)):,} keys", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv)
