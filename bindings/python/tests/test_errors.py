"""Every library failure arrives as its exception of the cosim_settings hierarchy."""

import pytest

import cosim_settings as cs
from conftest import EXAMPLES

FLUID = "/Settings/CouplingParticipant/Fluid"


def fluid_structure():
    cs.load(next(path for path in EXAMPLES if path.stem == "fluid-structure"))


@pytest.mark.parametrize("change, ask, error, builtin, message", [
    (lambda: cs.remove(FLUID + "/DisplayName"),
     lambda: cs.get_participant_display_name("Fluid"), cs.NotFoundError, LookupError,
     "Exception: NotFound: find: DisplayName at /Settings/CouplingParticipant/Fluid"),
    (lambda: cs.set("/Settings/EndTime", "0.5"),
     cs.get_end_time, cs.WrongTypeError, TypeError,
     "Exception: WrongType: find<double>: EndTime, found: string at /Settings"),
    (lambda: cs.set(FLUID + "/ParticipantType", "DEFAULT_SRV"),
     lambda: cs.get_participant_type("Fluid"), cs.SettingNotAcceptedError, ValueError,
     "getParticipantTypeEnum: unsupported participant type DEFAULT_SRV"),
    (lambda: None,
     lambda: cs.get_participant_name("Interface-1", 0), cs.SettingNotAcceptedError, ValueError,
     "getInterfaceSideString: unsupported side 0"),
], ids=["not-found", "wrong-type", "not-accepted", "side-zero"])
def test_library_errors(change, ask, error, builtin, message):
    fluid_structure()
    change()
    with pytest.raises(error) as raised:
        ask()
    assert isinstance(raised.value, cs.CosimSettingsError) and isinstance(raised.value, builtin)
    assert str(raised.value) == raised.value.message == message
    assert raised.value.text.startswith(message)


def test_store_errors_carry_the_call_stack():
    with pytest.raises(cs.NotFoundError) as raised:
        cs.get_end_time()
    assert raised.value.text.count("\n") >= 1 and "\n" not in str(raised.value)


def test_a_refused_write_is_a_store_error_and_changes_nothing():
    fluid_structure()
    before = cs.dumps()
    with pytest.raises(cs.WrongTypeError, match="^Exception: WrongType: mkdir: /Settings/EndTime/x"):
        cs.mkdir("/Settings/EndTime/x")
    assert cs.dumps() == before


@pytest.mark.parametrize("side", ["Three", "one", ""])
def test_a_side_that_is_no_side_is_refused_before_the_library(side):
    fluid_structure()
    with pytest.raises(ValueError, match="^InterfaceSide: '.*' is none of 'One', 'Two'$") as raised:
        cs.get_participant_name("Interface-1", side)
    assert not isinstance(raised.value, cs.CosimSettingsError)


def test_arguments_of_the_wrong_type_are_a_type_error():
    with pytest.raises(TypeError):
        cs.get_participant_name("Interface-1", True)
    with pytest.raises(TypeError):
        cs.get_participant_display_name(3)
