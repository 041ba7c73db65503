"""The queries from Python answer exactly as the C++ walk of cosim-settings does."""

import collections
import enum
import json
import re

import pytest

import cosim_settings as cs
from conftest import EXAMPLES, SOURCE_DIR

ERROR_CLASSES = {
    "Database::NotFound": cs.NotFoundError,
    "Database::WrongType": cs.WrongTypeError,
    "Database::Exception": cs.CosimSettingsError,
    "std::runtime_error": cs.SettingNotAcceptedError,
}


def functions_by_cpp_name():
    """Each module function under the C++ query that its docstring names."""
    functions = {}
    for name in dir(cs):
        function = getattr(cs, name)
        match = re.search(r"C\+\+: cosim::(\w+)", getattr(function, "__doc__", "") or "")
        if callable(function) and match:
            functions[match.group(1)] = function
    return functions


QUERIES = functions_by_cpp_name()

def table_rows():
    """(family, C++ query) of each row of include/cosim/Queries.def."""
    text = (SOURCE_DIR / "include" / "cosim" / "Queries.def").read_text(encoding="utf-8")
    text = re.sub(r"//[^\n]*", "", text)
    return re.findall(r"COSIM_QUERY\(\s*(\w+),\s*\w+,\s*(\w+),", text)


def report(command, example):
    result = command("report", "--format", "json", example)
    assert result.returncode == 0, result.stderr
    # Each record with its group's section and scope, and the group's arguments before its own.
    return [dict(record, section=group["section"], scope=group["scope"],
                 arguments=group["arguments"] + record.get("arguments", []))
            for group in json.loads(result.stdout)["groups"] for record in group["records"]]


def python_arguments(record):
    arguments = list(record["arguments"])
    # The side form of getRegionDiscretization: a str second argument would name a region.
    if record["query"] == "getRegionDiscretization" and any(
            entry["kind"] == "side" for entry in record["scope"]):
        arguments[1] = cs.InterfaceSide[arguments[1]]
    return arguments


def assert_same_answer(answer, expected, where):
    if isinstance(expected, dict):
        assert isinstance(answer, enum.IntEnum), where
        assert (int(answer), answer.setting or "Unrecognized") == (expected["value"],
                                                                   expected["name"]), where
    elif isinstance(expected, bool):
        assert answer is expected, where
    else:
        assert type(answer) is type(expected) and answer == expected, where


def test_every_row_of_the_table_of_queries_has_a_python_row():
    rows = table_rows()
    bound = collections.Counter()
    for name in dir(cs):
        doc = getattr(getattr(cs, name), "__doc__", "") or ""
        bound.update(re.findall(r"C\+\+: cosim::(\w+)", doc))
    expected = collections.Counter(query for _, query in rows)
    missing = sorted({f"{query} ({family})" for family, query in rows
                      if bound[query] < expected[query]})
    assert not missing, "no bindQuery row for " + ", ".join(missing)
    assert bound == expected


def test_every_query_has_a_function_named_after_it():
    # getRegionDiscretization's two forms are one function.
    assert set(QUERIES) == {query for _, query in table_rows()}
    for cpp_name, function in QUERIES.items():
        snake = re.sub(r"(?<=[a-z])(?=[A-Z])", "_", cpp_name).lower()
        assert function.__name__.replace("_", "") == snake.replace("_", "")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.stem)
def test_answers_equal_the_command_report(command, example):
    records = report(command, example)
    cs.load(example)
    for record in records:
        if "answer" not in record and "error" not in record:
            continue  # the run does not ask it
        function = QUERIES[record["query"]]
        arguments = python_arguments(record)
        where = f"{record['query']}{tuple(arguments)}"
        if "error" in record:
            with pytest.raises(cs.CosimSettingsError) as raised:
                function(*arguments)
            assert type(raised.value) is ERROR_CLASSES[record["error"]["type"]], where
            assert str(raised.value) == record["error"]["message"], where
        else:
            assert_same_answer(function(*arguments), record["answer"], where)


def test_the_reports_run_every_query(command):
    asked = {record["query"] for example in EXAMPLES for record in report(command, example)}
    assert asked == set(QUERIES)


def test_each_family_on_the_fluid_structure_example():
    cs.load(next(path for path in EXAMPLES if path.stem == "fluid-structure"))
    assert cs.is_transient() and cs.get_end_time() == 0.5
    assert cs.get_maximum_iterations() == 10 and not cs.all_server_transfers()
    assert cs.get_results_option() is cs.ResultsOption.EveryStep
    assert cs.is_mesh_import_on_initialization() is True
    assert cs.get_participant_names() == ["Fluid", "Structure"]
    assert cs.get_participant_type("Fluid") is cs.ParticipantType.BROSK
    assert cs.get_region_topology("Fluid", "flap-wall") is cs.Topology.Surface
    assert cs.get_quantity_type("Structure", "INCD") is cs.QuantityType.IncrementalDisplacement
    assert cs.get_participant_name("Interface-1", "Two") == "Structure"
    assert cs.get_participant_name("Interface-1", cs.InterfaceSide.One) == "Fluid"
    assert cs.get_region_discretization("Interface-1", cs.InterfaceSide.One) is \
        cs.RegionDiscretizationType.MeshRegion
    assert cs.get_face_alignment("Interface-1") is cs.FaceAlignment.ProgramControlled
    assert cs.get_transfer_names("Interface-1") == ["Displacement", "Force"]
    assert cs.get_target_side("Interface-1", "Force") is cs.InterfaceSide.Two
    assert cs.get_stabilization_option("Interface-1", "Force") is \
        cs.StabilizationOption.QuasiNewton
    assert cs.is_quasi_newton("Interface-1", "Force") is True
    assert cs.get_mapping_type("Interface-1", "Force") is cs.MappingType.Conservative
    assert cs.is_server_participant("MECH-SRV") and cs.is_server_participant(9)
    assert not cs.is_server_participant(cs.ParticipantType.ZEB)


@pytest.mark.parametrize("enumeration, member, value, setting", [
    (cs.ParticipantType, "MECH_SRV", 9, "MECH-SRV"),
    (cs.StabilizationOption, "QuasiNewton", 1, "Quasi-Newton"),
    (cs.StabilizationOption, "None_", 2, "None"),
    (cs.FaceAlignment, "OppositeOrientation", -1, "OppositeOrientation"),
    (cs.FaceAlignment, "Unrecognized", 0, None),
    (cs.Topology, "Surface", 2, "Surface"),
    (cs.RegionDiscretizationType, "PointCloudRegion", 1, "Point Cloud Region"),
    (cs.UnmappedValueOption, "NearestValue", 0, "Nearest Value"),
    (cs.QuantityType, "ConvectionReferenceTemperature", 6, "Convection Reference Temperature"),
    (cs.InterfaceSide, "Two", 2, "Two"),
], ids=lambda value: str(value))
def test_enumerations_keep_the_cpp_names_and_numbers(enumeration, member, value, setting):
    assert int(enumeration[member]) == value and enumeration[member].setting == setting
    assert issubclass(enumeration, enum.IntEnum)


@pytest.mark.parametrize("member, setting", [
    (cs.StabilizationOption.QuasiNewton, "Quasi-Newton"),
    (cs.StabilizationOption.None_, "None"),
    (cs.ParticipantType.MECH_SRV, "MECH-SRV"),
    (cs.RegionDiscretizationType.PointCloudRegion, "Point Cloud Region"),
    (cs.FaceAlignment.OppositeOrientation, "OppositeOrientation"),
    # The one member without a setting string prints as its name, as the report names it.
    (cs.FaceAlignment.Unrecognized, "Unrecognized"),
], ids=repr)
def test_members_show_their_name_and_print_their_setting_string(member, setting):
    assert repr(member) == f"{type(member).__name__}.{member.name}"
    assert repr([member]) == f"[{type(member).__name__}.{member.name}]"
    assert str(member) == f"{member}" == format(member, "") == "%s" % member == setting
    assert f"{member:>24}|{member:.4}" == f"{setting:>24}|{setting:.4}"
    # A number's format gives the number, as an int's does.
    assert f"{member:d}|{member:+03d}|{member:x}" == \
        f"{int(member):d}|{int(member):+03d}|{int(member):x}"


def test_a_query_answer_prints_its_setting_string(capsys):
    cs.load(next(path for path in EXAMPLES if path.stem == "fluid-structure"))
    option = cs.get_stabilization_option("Interface-1", "Force")
    print(option)
    print(repr(option))
    assert capsys.readouterr().out == "Quasi-Newton\nStabilizationOption.QuasiNewton\n"


def cpp_enumerations():
    """Every enumeration of include/cosim/Enumerations.def: name to {enumerator: number}."""
    text = (SOURCE_DIR / "include" / "cosim" / "Enumerations.def").read_text(encoding="utf-8")
    text = re.sub(r"//[^\n]*", "", text)
    enumerations = {}
    for name, body in re.findall(r"COSIM_ENUMERATION\(\s*\w+,\s*(\w+),((?:[^()]|\([^()]*\))*)\)",
                                 text):
        members = re.findall(r"COSIM_VALUE\w*\(\s*(\w+),\s*(-?\d+),", body)
        enumerations[name] = {member: int(value) for member, value in members}
    return enumerations


def test_every_enumeration_has_the_cpp_enumerators_and_numbers():
    expected = cpp_enumerations()
    bound = {name: getattr(cs, name) for name in dir(cs)
             if isinstance(getattr(cs, name), enum.EnumMeta)}
    assert set(bound) == set(expected)
    for name, enumeration in bound.items():
        members = {"None" if member.name == "None_" else member.name:
                   int(member) for member in enumeration}
        assert members == expected[name], name
