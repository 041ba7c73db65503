"""Validates settings files against the settings schema with a real JSON Schema validator.

Usage: validate_settings.py SCHEMA COMMAND [--valid FILE...] [--broken FILE POINTER...]

Every --valid file, and the output of "COMMAND new", must validate. The --broken file must be
flagged at exactly the given JSON pointers; a missing required member is flagged at the
pointer of that member.
"""

import json
import subprocess
import sys

import jsonschema


def pointer(path):
    return "".join("/" + str(part).replace("~", "~0").replace("/", "~1") for part in path)


LINK = {"$ref": "#/$defs/link"}


def alternative_errors(error):
    """A value may be written as itself or as a link, the two alternatives of an "anyOf": the
    errors that count are those of the alternative of the value's own form, the link for an
    object and the value's type for anything else, as check reads it."""
    if error.validator != "anyOf" or LINK not in error.validator_value:
        return [error]
    link = error.validator_value.index(LINK)
    wanted = link if isinstance(error.instance, dict) else 1 - link
    return [inner for sub in error.context if sub.relative_schema_path[0] == wanted
            for inner in alternative_errors(sub)]


def flagged_places(validator, document):
    """The pointers of what the schema flags: a missing required member, a refused name and a
    member that its object does not allow are flagged at that member."""
    places = set()
    for error in (inner for top in validator.iter_errors(document)
                  for inner in alternative_errors(top)):
        path = list(error.absolute_path)
        if error.validator == "required":
            for name in error.validator_value:
                if name not in error.instance:
                    places.add(pointer(path + [name]))
        elif "propertyNames" in error.absolute_schema_path:
            places.add(pointer(path + [error.instance]))
        elif error.validator == "additionalProperties" and error.validator_value is False:
            for name in set(error.instance) - set(error.schema.get("properties", {})):
                places.add(pointer(path + [name]))
        else:
            places.add(pointer(path))
    return places


def main(arguments):
    schema_path, command = arguments[0], arguments[1]
    valid, broken, expected = [], None, set()
    mode = None
    for argument in arguments[2:]:
        if argument in ("--valid", "--broken"):
            mode = argument
        elif mode == "--valid":
            valid.append(argument)
        elif broken is None:
            broken = argument
        else:
            expected.add(argument)
    with open(schema_path, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    failures = []
    documents = []
    for path in valid:
        with open(path, encoding="utf-8") as file:
            documents.append((path, json.load(file)))
    for kind in ["fsi", "cht", "server", "one-way"]:
        started = subprocess.run([command, "new", "--kind", kind], check=True,
                                 capture_output=True, text=True)
        documents.append((f"{command} new --kind {kind}", json.loads(started.stdout)))
    for name, document in documents:
        for error in validator.iter_errors(document):
            failures.append(f"{name}: {pointer(error.absolute_path)}: {error.message}")

    if broken is not None:
        with open(broken, encoding="utf-8") as file:
            places = flagged_places(validator, json.load(file))
        for place in sorted(expected - places):
            failures.append(f"{broken}: not flagged: {place}")
        for place in sorted(places - expected):
            failures.append(f"{broken}: flagged, but not a planted mistake: {place}")

    return report(failures)


def report(failures):
    """Prints each failure; the exit status: 1 when there is one."""
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
