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
    # The call stack is the store's alone, and kept apart from the message.
    stack = raised.value.stack
    assert raised.value.text == (message + "\n" + stack if stack else message)
    assert bool(stack) == issubclass(error, (cs.NotFoundError, cs.WrongTypeError))


def test_store_errors_carry_the_call_stack():
    with pytest.raises(cs.NotFoundError) as raised:
        cs.get_end_time()
    assert raised.value.text.count("\n") >= 1 and "\n" not in str(raised.value)
    assert raised.value.stack and "\n" not in raised.value.message


def test_a_refused_write_is_a_store_error_and_changes_nothing():
    fluid_structure()
    before = cs.dumps()
    with pytest.raises(cs.WrongTypeError, match="^Exception: WrongType: mkdir: /Settings/EndTime/x"):
        cs.mkdir("/Settings/EndTime/x")
    assert cs.dumps() == before


SIDE_FORMS = "give a member of InterfaceSide, its number or one of the strings 'One', 'Two'$"


@pytest.mark.parametrize("call, error, message", [
    (lambda: cs.get_participant_name("Interface-1", "one"), cs.ArgumentValueError,
     "^InterfaceSide: 'one' is not accepted; " + SIDE_FORMS),
    (lambda: cs.get_participant_name("Interface-1", ""), cs.ArgumentValueError,
     "^InterfaceSide: '' is not accepted; " + SIDE_FORMS),
    (lambda: cs.get_participant_name("Interface-1", 2**40), cs.ArgumentValueError,
     "^InterfaceSide: 1099511627776 is not accepted; " + SIDE_FORMS),
    (lambda: cs.get_participant_name("Interface-1", True), cs.ArgumentTypeError,
     "^InterfaceSide: a bool is not accepted; " + SIDE_FORMS),
    (lambda: cs.get_region_discretization("Interface-1", 1.5), cs.ArgumentTypeError,
     "^InterfaceSide: a float is not accepted; " + SIDE_FORMS),
    (lambda: cs.is_server_participant("NOPE"), cs.ArgumentValueError,
     "^ParticipantType: 'NOPE' is not accepted; give a member of ParticipantType, its number "
     "or one of the strings 'DEFAULT', "),
    (lambda: cs.get_participant_display_name(3), cs.ArgumentTypeError,
     "^a name or key is a str, not int$"),
    (lambda: cs.get_participant_display_name(b"Fluid"), cs.ArgumentTypeError,
     "^a name or key is a str, not bytes"),
    (lambda: cs.set(b"/Settings/EndTime", 1.0), cs.ArgumentTypeError,
     "^a name or key is a str, not bytes"),
    (lambda: cs.set("/Settings/EndTime", None), cs.ArgumentTypeError,
     "^set: /Settings/EndTime: a NoneType cannot be stored"),
    (lambda: cs.set("", 1), cs.ArgumentValueError, "^set: the key is empty; give an absolute key"),
    (lambda: cs.mkdir(""), cs.ArgumentValueError, "^mkdir: the key is empty"),
], ids=["side-string", "side-empty", "side-number", "side-bool", "side-float", "type-code",
        "name-int", "name-bytes", "key-bytes", "value-none", "key-empty", "mkdir-empty"])
def test_argument_mistakes_are_settings_errors_of_their_builtin_class(call, error, message):
    fluid_structure()
    before = cs.dumps()
    with pytest.raises(error, match=message) as raised:
        call()
    builtin = TypeError if error is cs.ArgumentTypeError else ValueError
    assert isinstance(raised.value, cs.CosimSettingsError) and isinstance(raised.value, builtin)
    assert cs.dumps() == before


def test_the_side_form_and_the_region_form_still_meet_in_one_function():
    fluid_structure()
    region = cs.get_participant_region_names("Fluid")[0]
    assert cs.get_region_discretization("Fluid", region) == cs.RegionDiscretizationType.MeshRegion
    interface = cs.get_interface_names()[0]
    assert cs.get_region_discretization(interface, 1) == cs.get_region_discretization(
        interface, cs.InterfaceSide.One)
