"""The settings schema and check judge a table of changed set-ups alike.

Usage: schema_agrees_with_check.py SCHEMA COMMAND EXAMPLES

Each case changes an example by one mistake that a JSON Schema can see, or by a change that
both must accept (a steady analysis without end time, a suppressed transfer without its
keys). The places that a real JSON Schema validator flags must be the places of check's
errors: the same set, and empty for a good set-up. A place is a JSON pointer to the member;
an array's element counts as its array.
"""

import copy
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

from validate_settings import flagged_places, report

INTERFACE = ["Settings", "CouplingInterface", "Interface-1"]
TRANSFER = INTERFACE + ["DataTransfer", "Force"]


def member(document, path):
    for name in path[:-1]:
        document = document[name]
    return document, path[-1]


def setting(path, value):
    def change(document):
        parent, name = member(document, path)
        parent[name] = value
    return change


def without(*paths):
    def change(document):
        for path in paths:
            parent, name = member(document, path)
            del parent[name]
    return change


def both(*changes):
    def change(document):
        for each in changes:
            each(document)
    return change


def place(*names):
    return "".join("/" + name.replace("~", "~0").replace("/", "~1") for name in names)


STEADY = both(setting(["Settings", "AnalysisType"], "Steady"),
              without(["Settings", "EndTime"], ["Settings", "NumberOfSteps"],
                      ["Settings", "EndTimeBased"]))

# Name, example, change, the places both must flag.
CASES = [
    ("the example", "fluid-structure", lambda document: None, []),
    ("a steady analysis without end time and steps", "fluid-structure", STEADY, []),
    ("a transient analysis without end time", "fluid-structure",
     without(["Settings", "EndTime"]), [place("Settings", "EndTime")]),
    ("an analysis type that is not accepted", "fluid-structure",
     setting(["Settings", "AnalysisType"], "steady"), [place("Settings", "AnalysisType")]),
    ("steps beyond 32 bits", "fluid-structure",
     setting(["Settings", "NumberOfSteps"], 3000000000), [place("Settings", "NumberOfSteps")]),
    ("a fraction for an integer", "fluid-structure",
     setting(["Settings", "MaximumIterations"], 15.5), [place("Settings", "MaximumIterations")]),
    ("a string for a number", "fluid-structure",
     setting(["Settings", "EndTime"], "0.5"), [place("Settings", "EndTime")]),
    ("a number among region names", "fluid-structure",
     setting(INTERFACE + ["SideOneRegions"], [1]), [place(*INTERFACE, "SideOneRegions")]),
    ("a side that is not accepted", "fluid-structure",
     setting(TRANSFER + ["TargetSide"], "two"), [place(*TRANSFER, "TargetSide")]),
    ("a transfer without mapping type", "fluid-structure",
     without(TRANSFER + ["MappingType"]), [place(*TRANSFER, "MappingType")]),
    ("a suppressed transfer without its keys", "fluid-structure",
     both(without(TRANSFER + ["DisplayName"], TRANSFER + ["MappingType"],
                  TRANSFER + ["RelaxationFactor"], TRANSFER + ["SourceVariable"]),
          setting(TRANSFER + ["Suppress"], True)), []),
    ("an expression transfer without source variable", "fluid-structure",
     both(without(TRANSFER + ["SourceVariable"]), setting(TRANSFER + ["Option"], "UsingExpression")),
     []),
    ("a two-way analysis without relaxation", "fluid-structure",
     without(TRANSFER + ["RelaxationFactor"]), [place(*TRANSFER, "RelaxationFactor")]),
    ("a one-way analysis without relaxation", "fluid-structure",
     both(without(TRANSFER + ["RelaxationFactor"]),
          setting(["Settings", "IsOptimizedOneWay"], True)), []),
    # The listing passes over a value among the transfers; check warns of it.
    ("a value where a transfer belongs", "fluid-structure", setting(TRANSFER, 5), []),
    ("a link in place of a value", "fluid-structure",
     both(setting(["Settings", "Shared"], 0.5),
          setting(["Settings", "EndTime"], {"$link": "/Settings/Shared"})), []),
    ("a directory that is a link", "fluid-structure",
     both(setting(["Settings", "Shared"], {"FaceAlignment": "ProgramControlled",
                                           "PoorIntersectionThreshold": 0.5,
                                           "StopIfPoorIntersection": True}),
          setting(INTERFACE + ["MappingControl"], {"$link": "/Settings/Shared"})), []),
    ("a link that is no absolute key", "fluid-structure",
     setting(["Settings", "EndTime"], {"$link": "Shared"}), [place("Settings", "EndTime", "$link")]),
    ("a link with another member", "fluid-structure",
     setting(["Settings", "EndTime"], {"$link": "/Settings/Shared", "x": 1}),
     [place("Settings", "EndTime", "x")]),
    ("true inside an array", "fluid-structure", setting(["Settings", "Free"], [True]),
     [place("Settings", "Free")]),
    ("an array inside an array", "fluid-structure", setting(["Settings", "Free"], [[1]]),
     [place("Settings", "Free")]),
    ("an object inside an array", "fluid-structure", setting(["Settings", "Free"], [{}]),
     [place("Settings", "Free")]),
    ("an array of strings then numbers", "fluid-structure",
     setting(["Settings", "Free"], ["a", 1]), [place("Settings", "Free")]),
    ("null", "fluid-structure", setting(["Settings", "Free"], None), [place("Settings", "Free")]),
    ("an empty name", "fluid-structure", setting(["Settings", ""], 1), [place("Settings", "")]),
    ("a name with a slash", "fluid-structure", setting(["Settings", "a/b"], 1),
     [place("Settings", "a/b")]),
    ("a comment that is no string", "server-coupling", setting(["Settings", "$comment"], 5),
     [place("Settings", "$comment")]),
]


def member_place(pointer):
    """The member a pointer names: an array's element counts as its array."""
    return re.sub(r"(/[0-9]+)+$", "", pointer)


def schema_places(validator, document):
    return {member_place(pointer) for pointer in flagged_places(validator, document)}


def check_places(command, document):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as file:
        json.dump(document, file, indent=2)
    try:
        run = subprocess.run([command, "check", "--format", "json", file.name],
                             capture_output=True, text=True, check=False)
    finally:
        os.unlink(file.name)
    report = json.loads(run.stdout)
    return {member_place(diagnostic["pointer"]) for diagnostic in report["diagnostics"]
            if diagnostic["severity"] == "error"}


def main(arguments):
    schema_path, command, examples = arguments
    with open(schema_path, encoding="utf-8") as file:
        validator = jsonschema.Draft202012Validator(json.load(file))
    failures = []
    for name, example, change, expected in CASES:
        with open(os.path.join(examples, example + ".json"), encoding="utf-8") as file:
            document = json.load(file)
        document = copy.deepcopy(document)
        change(document)
        verdicts = {"schema": schema_places(validator, document),
                    "check": check_places(command, document)}
        for judge, places in verdicts.items():
            if places != set(expected):
                failures.append(f"{name}: {judge} flags {sorted(places)}, not {expected}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
