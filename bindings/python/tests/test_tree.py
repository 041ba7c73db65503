"""Filling the tree: load, loads, load_dict, set, mkdir, link, remove, dump and to_dict."""

import math
import os

import pytest

import cosim_settings as cs
from conftest import EXAMPLES


@pytest.mark.parametrize("value, stored", [
    (True, True),
    (1, 1),
    (-2147483648, -2147483648),
    (2.0, 2.0),
    ("Transient", "Transient"),
    (["a", "b"], ["a", "b"]),
    (("a",), ["a"]),
    ([], []),
    ([1, 2], [1, 2]),
    ([1, 2.5], [1.0, 2.5]),
    (cs.ParticipantType.MECH_SRV, "MECH-SRV"),
    (cs.StabilizationOption.QuasiNewton, "Quasi-Newton"),
], ids=repr)
def test_set_maps_python_values_to_the_stored_types(value, stored):
    cs.set("/Settings/Value", value)
    answer = cs.to_dict()["Settings"]["Value"]
    assert answer == stored and type(answer) is type(stored)
    if isinstance(stored, list):
        assert [type(item) for item in answer] == [type(item) for item in stored]


def test_set_keeps_bool_and_int_apart():
    cs.set("/Settings/IsOptimizedOneWay", True)
    assert cs.is_optimized_one_way() is True
    cs.set("/Settings/IsOptimizedOneWay", 1)
    with pytest.raises(cs.WrongTypeError, match="find<bool>"):
        cs.is_optimized_one_way()
    # An int at a real key is a double, as in a settings file.
    cs.set("/Settings/EndTime", 2)
    assert cs.get_end_time() == 2.0


@pytest.mark.parametrize("value, error, message", [
    (["a", 1], TypeError, "a list mixing str and numbers cannot be stored"),
    ([True], TypeError, "a list item of type bool cannot be stored"),
    ([[1]], TypeError, "a list item of type list cannot be stored"),
    (None, TypeError, "a NoneType cannot be stored"),
    ({"a": 1}, TypeError, "a dict cannot be stored"),
    (2 ** 31, ValueError, "2147483648 does not fit the tree's 32-bit int"),
    ([1, 2 ** 40], ValueError, "1099511627776 does not fit the tree's 32-bit int"),
    (cs.FaceAlignment.Unrecognized, ValueError, "has no setting string"),
], ids=repr)
def test_set_refuses_what_the_tree_cannot_hold(value, error, message):
    cs.set("/Settings/Kept", 1)
    with pytest.raises(error, match="^set: /Settings/Value: .*" + message.replace("(", r"\(")):
        cs.set("/Settings/Value", value)
    assert cs.to_dict() == {"Settings": {"Kept": 1}}


def test_mkdir_link_and_remove():
    cs.mkdir("/Settings/CouplingParticipant/Fluid")
    cs.set("/Settings/Shared/EndTime", 0.25)
    cs.link("/Settings/EndTime", "/Settings/Shared/EndTime")
    assert cs.get_end_time() == 0.25 and cs.get_participant_names() == ["Fluid"]
    assert cs.to_dict()["Settings"]["EndTime"] == {"$link": "/Settings/Shared/EndTime"}
    cs.remove("/Settings/CouplingParticipant")
    assert not cs.exists("/Settings/CouplingParticipant")
    with pytest.raises(cs.NotFoundError):
        cs.get_participant_names()
    cs.remove("/Settings/Absent")


def test_load_dict_maps_as_the_loader_does():
    cs.load_dict({"Settings": {
        "AnalysisType": cs.AnalysisType.Transient, "EndTime": 0.5, "NumberOfSteps": 20,
        "Shared": {"$link": "/Settings/EndTime"}, "Names": [], "Numbers": [1, 2.0],
        "Text": "quote \" backslash \\ newline \n ü"}})
    settings = cs.to_dict()["Settings"]
    assert cs.is_transient() and cs.get_number_of_steps() == 20
    assert settings["Shared"] == {"$link": "/Settings/EndTime"}
    assert settings["Numbers"] == [1.0, 2.0] and settings["Names"] == []
    assert settings["Text"] == "quote \" backslash \\ newline \n ü"


def nested(levels):
    value = {}
    for _ in range(levels):
        value = {"a": value}
    return value


def contains_itself():
    value = {}
    value["a"] = value
    return {"Settings": value}


@pytest.mark.parametrize("settings, pointer, reason", [
    ({"Settings": {"A": None}}, "/Settings/A", "null is not a settings value"),
    ({"Settings": {"A": 2 ** 40}}, "/Settings/A", "outside the 32-bit range"),
    ({"Settings": {"A": [1, "a"]}}, "/Settings/A/1", "mixes numbers and strings"),
    ({"Settings": {"A": [True]}}, "/Settings/A/0", ""),
    ({"Settings": {"": 1}}, "/Settings/", ""),
    ({"Settings": {"a/b": 1}}, "/Settings/a~1b", ""),
    ({"Settings": {1: 1}}, "/Settings", "the key 1 is a int, not a str"),
    ({"Settings": {"A": math.nan}}, "/Settings/A", "nan is not a settings value"),
    ({"Settings": {"A": {1, 2}}}, "/Settings/A", "a set is not a settings value"),
    ({"Settings": {"A": {"$link": 3}}}, "/Settings/A", ""),
    (nested(70), "", "deeper"),
    (contains_itself(), "", "deeper"),
], ids=["null", "big-int", "mixed", "bool-array", "empty-name", "slash", "int-key", "nan", "set",
        "bad-link", "deep", "itself"])
def test_load_dict_refusals_name_the_member_and_keep_the_tree(settings, pointer, reason):
    cs.set("/Settings/Kept", 1)
    with pytest.raises(cs.SettingsFileError) as raised:
        cs.load_dict(settings)
    error = raised.value
    assert (error.file, error.line, error.column) == ("<dict>", None, None)
    assert error.pointer.startswith(pointer) and reason in error.reason
    assert str(error) == f"<dict>: {error.pointer}: {error.reason}"
    assert cs.to_dict() == {"Settings": {"Kept": 1}}


def test_loads_and_load_refusals_name_file_line_and_column(tmp_path):
    text = '{\n  "Settings": {\n    "UseNewAPIs": null\n  }\n}\n'
    with pytest.raises(cs.SettingsFileError) as raised:
        cs.loads(text, "setup.json")
    error = raised.value
    assert (error.file, error.line, error.column, error.pointer) == \
        ("setup.json", 3, 19, "/Settings/UseNewAPIs")
    assert str(error) == "setup.json:3:19: /Settings/UseNewAPIs: null is not a settings value"

    path = tmp_path / "setup.json"
    path.write_text('{"Settings": {"A": 1,}}')
    with pytest.raises(cs.SettingsFileError) as raised:
        cs.load(path)
    assert raised.value.file == str(path) and raised.value.line == 1



@pytest.mark.parametrize("name, builtin, errno_name", [
    ("absent.json", FileNotFoundError, "ENOENT"),
    (".", IsADirectoryError, "EISDIR"),
])
def test_a_file_that_cannot_be_opened_is_an_os_error(tmp_path, name, builtin, errno_name):
    import errno
    path = tmp_path / name
    with pytest.raises(cs.SettingsFileError) as raised:
        cs.load(path)
    error = raised.value
    assert isinstance(error, OSError) and isinstance(error, cs.CosimSettingsError)
    assert (error.errno, error.filename) == (getattr(errno, errno_name), str(path))
    assert (error.file, error.line, error.column) == (str(path), None, None)
    assert error.message.startswith(f"{path}: cannot ")
    if builtin is FileNotFoundError:
        assert isinstance(error, FileNotFoundError)


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.stem)
def test_round_trips(example, tmp_path):
    cs.load(example)
    text = cs.dumps()
    cs.clear()
    cs.loads(text)
    assert cs.dumps() == text
    settings = cs.to_dict()
    cs.clear()
    cs.load_dict(settings)
    assert cs.dumps() == text
    cs.dump(tmp_path / "again.json")
    cs.clear()
    cs.load(tmp_path / "again.json")
    assert cs.dumps() == text


def test_dump_refuses_a_tree_that_no_file_holds(tmp_path):
    cs.set("/Settings/EndTime", math.inf)
    with pytest.raises(cs.SettingNotAcceptedError, match="JSON cannot hold an infinite number"):
        cs.dumps()
    with pytest.raises(cs.SettingNotAcceptedError):
        cs.dump(tmp_path / "inf.json")
    assert not (tmp_path / "inf.json").exists()
    cs.clear()
    with pytest.raises(FileNotFoundError):
        cs.dump(tmp_path / "absent-directory" / "setup.json")


def test_dump_replaces_a_file_whole_or_leaves_it(tmp_path):
    target = tmp_path / "setup.json"
    target.write_text("previous")
    cs.set("/Settings/EndTime", math.inf)
    with pytest.raises(cs.SettingNotAcceptedError):
        cs.dump(target)
    assert target.read_text() == "previous"
    cs.set("/Settings/EndTime", 2.5)
    cs.dump(target)
    assert target.read_text() == cs.dumps()
    assert sorted(path.name for path in tmp_path.iterdir()) == ["setup.json"]


class BytesPath:
    """An os.PathLike that gives bytes."""

    def __init__(self, path):
        self.path = os.fsencode(path)

    def __fspath__(self):
        return self.path


# A name that is no UTF-8 is still a name on Linux: bytes reach it, as open() does.
@pytest.mark.parametrize("kind", [str, os.fsencode, BytesPath, lambda path: path],
                         ids=["str", "bytes", "bytes PathLike", "Path"])
def test_paths_are_what_open_takes(kind, tmp_path):
    cs.set("/Settings/EndTime", 2.5)
    name = "\udcff.json" if os.name != "nt" else "\u00fc.json"
    path = tmp_path / name
    cs.dump(kind(path))
    text = cs.dumps()
    cs.clear()
    cs.load(kind(path))
    assert cs.dumps() == text
    with pytest.raises(cs.SettingsFileError) as raised:
        cs.load(kind(tmp_path / ("absent-" + name)))
    assert raised.value.file == str(tmp_path / ("absent-" + name))


@pytest.mark.parametrize("operation", [cs.load, cs.dump], ids=["load", "dump"])
def test_a_path_with_a_null_byte_is_refused_as_open_refuses_it(operation, tmp_path):
    (tmp_path / "setup.json").write_text('{"Settings": {}}')
    cs.set("/Settings/EndTime", 2.5)
    for path in [str(tmp_path / "setup.json") + "\0.bak", os.fsencode(tmp_path / "new.json") + b"\0"]:
        with pytest.raises(ValueError, match="embedded null byte"):
            operation(path)
    assert sorted(path.name for path in tmp_path.iterdir()) == ["setup.json"]
    assert cs.to_dict() == {"Settings": {"EndTime": 2.5}}


@pytest.mark.skipif(not os.path.isdir("/proc/self/fd"), reason="no /proc/self/fd here")
def test_dump_writes_a_pipe_in_place(tmp_path):
    cs.set("/Settings/EndTime", 2.5)
    reader, writer = os.pipe()
    link = tmp_path / "to-pipe"
    link.symlink_to(f"/proc/self/fd/{writer}")
    cs.dump(link)
    os.close(writer)
    with os.fdopen(reader) as pipe:
        assert pipe.read() == cs.dumps()
    assert link.is_symlink()


def build_thermal_coupling():
    """A set-up written key by key, as a parameter study would."""
    root = "/Settings/"
    for key, value in {
            "AnalysisType": cs.AnalysisType.Steady, "IterationsOnly": False,
            "IsOptimizedOneWay": False,
            "MaximumIterations": 20, "MinimumIterations": 1,
            "OutputControl/Results/Option": cs.ResultsOption.LastIteration}.items():
        cs.set(root + key, value)
    variables = {"Solid": ("temperature", cs.QuantityType.Temperature),
                 "Flow": ("heat-rate", cs.QuantityType.HeatRate)}
    for participant, participant_type in (("Solid", cs.ParticipantType.ZEB),
                                          ("Flow", cs.ParticipantType.PELIN)):
        base = f"{root}CouplingParticipant/{participant}/"
        cs.set(base + "DisplayName", participant)
        cs.set(base + "ParticipantType", participant_type)
        cs.set(base + "ParticipantAnalysisType", cs.AnalysisType.Steady)
        for name, quantity in variables.values():
            variable = base + "Variable/" + name + "/"
            for key, value in {"DisplayName": name, "QuantityType": quantity,
                               "Location": cs.Location.Node, "InitialScalarValue": 300.0}.items():
                cs.set(variable + key, value)
        region = base + "Region/wall/"
        cs.set(region + "DisplayName", "wall")
        cs.set(region + "Topology", cs.Topology.Surface)
        cs.set(region + "RegionDiscretizationType", cs.RegionDiscretizationType.MeshRegion)
        cs.set(region + "InputVariables", [variables["Flow" if participant == "Solid"
                                                     else "Solid"][0]])
    interface = root + "CouplingInterface/Wall/"
    cs.set(interface + "DisplayName", "Wall")
    for side, participant in (("One", "Solid"), ("Two", "Flow")):
        cs.set(interface + f"Side{side}Participant", participant)
        cs.set(interface + f"Side{side}Regions", ["wall"])
    for key, value in {"FaceAlignment": cs.FaceAlignment.ProgramControlled,
                       "PoorIntersectionThreshold": 0.5, "StopIfPoorIntersection": False}.items():
        cs.set(interface + "MappingControl/" + key, value)
    # A temperature keeps its profile; a heat rate, an extensive quantity, its total.
    for transfer, source, target, side, mapping in (
            ("Temperature", "temperature", "temperature", "Two", cs.MappingType.ProfilePreserving),
            ("Heat", "heat-rate", "heat-rate", "One", cs.MappingType.Conservative)):
        cs.mkdir(interface + "DataTransfer/" + transfer)
        base = interface + "DataTransfer/" + transfer + "/"
        for key, value in {"DisplayName": transfer, "Suppress": False,
                           "TargetSide": cs.InterfaceSide[side], "SourceVariable": source,
                           "TargetVariable": target, "ConvergenceTarget": 0.01,
                           "RelaxationFactor": 1.0, "MappingType": mapping,
                           "Stabilization/Option": cs.StabilizationOption.Aitken}.items():
            cs.set(base + key, value)
    cs.link(interface + "DataTransfer/Heat/ConvergenceTarget",
            interface + "DataTransfer/Temperature/ConvergenceTarget")


def test_a_setup_built_in_python_passes_the_strict_check(command, tmp_path):
    build_thermal_coupling()
    assert cs.get_stabilization_option("Wall", "Heat") is cs.StabilizationOption.Aitken
    assert cs.get_convergence_target("Wall", "Heat") == 0.01
    cs.dump(tmp_path / "thermal.json")
    result = command("check", tmp_path / "thermal.json", "--strict")
    assert result.returncode == 0, result.stdout + result.stderr
    assert "no problems" in result.stdout
