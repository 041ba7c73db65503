"""Numbers set from Python are stored as the loader stores them; children() names the kinds."""

import os
import pathlib

import pytest

import cosim_settings as cs

CASES_FILE = os.environ.get("VORN_NUMBER_RULE_CASES")
# Each line: path, the literal as a settings file writes it, the type the loader stores.
CASES = ([line.split("\t") for line in pathlib.Path(CASES_FILE).read_text().splitlines()]
         if CASES_FILE else [])


def nested(path, value):
    for name in reversed(path.strip("/").split("/")):
        value = {name: value}
    return value


def stored_kind(path):
    directory, _, leaf = path.rpartition("/")
    return cs.children(directory)[leaf]


@pytest.mark.skipif(not CASES, reason="VORN_NUMBER_RULE_CASES names no cases")
@pytest.mark.parametrize("fill", ["set", "load_dict"])
def test_numbers_are_stored_as_the_loader_stores_them(fill):
    assert len(CASES) > 10
    for path, literal, loaded_type in CASES:
        value = 1 if literal == "1" else 2.0
        cs.clear()
        if fill == "set":
            cs.set(path, value)
        else:
            cs.load_dict(nested(path, value))
        assert (path, stored_kind(path)) == (path, loaded_type)
        assert cs.to_dict() == nested(path, int(value) if loaded_type == "int" else float(value))


@pytest.mark.parametrize("value, kind, stored", [
    (3000000000, "double", 3e9),
    (-(2**31) - 1, "double", float(-(2**31) - 1)),
    (True, "bool", True),
])
def test_a_real_key_reads_any_int_as_a_double(value, kind, stored):
    cs.set("/Settings/EndTime", value)
    assert stored_kind("/Settings/EndTime") == kind
    assert cs.to_dict()["Settings"]["EndTime"] == stored


@pytest.mark.parametrize("value, kind", [(12.5, "double"), (1e10, "double"), (12.0, "int")])
def test_an_integer_key_takes_only_what_fits(value, kind):
    cs.set("Settings/NumberOfSteps", value)
    assert stored_kind("/Settings/NumberOfSteps") == kind


def test_an_int_beyond_a_double_is_refused():
    with pytest.raises(ValueError, match="outside the range of a double"):
        cs.set("/Settings/EndTime", 10**400)


def test_children_name_each_member_with_its_kind():
    cs.set("/Settings/EndTime", 1.5)
    cs.set("/Settings/Names", ["a"])
    cs.mkdir("/Settings/CouplingParticipant/P")
    cs.link("/Settings/Alias", "/Settings/CouplingParticipant")
    cs.link("/Settings/End", "/Settings/EndTime")
    assert cs.children("/Settings") == {
        "Alias": "Directory", "CouplingParticipant": "Directory", "End": "link",
        "EndTime": "double", "Names": "vector<string>"}
    assert list(cs.children("Settings")) == sorted(cs.children("/Settings"))
    assert cs.children("/Settings/Alias") == {"P": "Directory"}
    for missing in ["/Settings/Nothing", "/Settings/EndTime"]:
        with pytest.raises(cs.NotFoundError):
            cs.children(missing)
