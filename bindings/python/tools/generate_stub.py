"""Writes the type stub of the cosim_settings package from the built module.

The functions' signatures and docstrings come from the module itself (pybind11 puts the
signature in each docstring's first line); a few parameter types are widened to what the
conversions accept. Run with the built package on PYTHONPATH, writing OUTPUT or the standard
output (`cmake --build build/default --target regenerate` runs it for the kept stub):

    python3 generate_stub.py [OUTPUT.pyi]
"""

import enum
import inspect
import re
import sys

import cosim_settings

HEADER = '''"""Type stub of cosim_settings, generated from the module by tools/generate_stub.py."""

from enum import IntEnum
from os import PathLike
from typing import Any, Dict, List, Literal, Optional, Sequence, Union, overload

__version__: str

'''

ALIASES = '''_SideLike = Union[InterfaceSide, Literal["One", "Two"], int]
_ParticipantTypeLike = Union[ParticipantType, str, int]
_SettingValue = Union[bool, int, float, str, Sequence[str], Sequence[int], Sequence[float]]

'''

ERROR_ATTRIBUTES = {
    "CosimSettingsError": ["message: str", "stack: str", "text: str"],
    "SettingsFileError": [
        "file: str",
        "line: Optional[int]",
        "column: Optional[int]",
        "pointer: str",
        "reason: str",
    ],
}

# Parameter and return types that the conversions take wider than pybind11 names them.
PARAMETER_TYPES = {
    ("side", "InterfaceSide"): "_SideLike",
    ("participant_type", "ParticipantType"): "_ParticipantTypeLike",
    ("path", "object"): "Union[str, bytes, PathLike[str], PathLike[bytes]]",
    ("value", "object"): "_SettingValue",
    ("settings", "dict"): "Dict[str, Any]",
}
# A str second argument of get_region_discretization names a region, so its side form takes
# no side string.
FUNCTION_PARAMETER_TYPES = {("get_region_discretization", "side"): "Union[InterfaceSide, int]"}
RETURN_TYPES = {("to_dict", "object"): "Dict[str, Any]"}

SIGNATURE = re.compile(r"^(?:\d+\. )?(\w+)\((.*)\) -> (.+)$")


def python_type(text):
    return text.replace("cosim_settings.", "")


def docstring_block(text, indent):
    lines = text.strip("\n").split("\n")
    body = "\n".join((indent + line) if line else "" for line in lines)
    return f'{indent}"""{body.lstrip()}\n{indent}"""\n' if len(lines) > 1 else f'{indent}"""{lines[0]}"""\n'


def parameters(name, text):
    result = []
    for part in filter(None, (p.strip() for p in text.split(", "))):
        parameter, _, rest = part.partition(": ")
        annotation, _, default = rest.partition(" = ")
        annotation = python_type(annotation)
        annotation = FUNCTION_PARAMETER_TYPES.get(
            (name, parameter), PARAMETER_TYPES.get((parameter, annotation), annotation))
        result.append(f"{parameter}: {annotation}" + (" = ..." if default else ""))
    return ", ".join(result)


def function_stubs(name, function):
    """One stub per signature in the docstring: an overloaded function has several."""
    doc = function.__doc__ or ""
    blocks = re.split(r"\n(?=\d+\. \w+\()", doc)
    overloaded = "Overloaded function." in blocks[0]
    if overloaded:
        blocks = blocks[1:]
    stubs = []
    for block in blocks:
        signature, _, description = block.strip().partition("\n")
        match = SIGNATURE.match(signature)
        if not match:
            raise SystemExit(f"{name}: no pybind11 signature in {signature!r}")
        returns = python_type(match.group(3))
        returns = RETURN_TYPES.get((name, returns), returns)
        text = "@overload\n" if overloaded else ""
        text += f"def {name}({parameters(name, match.group(2))}) -> {returns}:\n"
        text += docstring_block(description.strip() or name, "    ")
        stubs.append(text)
    return stubs


def enum_stub(cls):
    lines = [f"class {cls.__name__}(IntEnum):", docstring_block(cls.__doc__, "    ").rstrip()]
    lines += [f"    {member.name} = {member.value}" for member in cls]
    setting = "str" if all(member.setting is not None for member in cls) else "Optional[str]"
    lines += ["    @property", f"    def setting(self) -> {setting}: ..."]
    return "\n".join(lines) + "\n"


def error_stub(cls):
    bases = ", ".join(base.__name__ for base in cls.__bases__)
    lines = [f"class {cls.__name__}({bases}):", docstring_block(cls.__doc__, "    ").rstrip()]
    lines += [f"    {attribute}" for attribute in ERROR_ATTRIBUTES.get(cls.__name__, [])]
    return "\n".join(lines) + "\n"


def stub():
    names = sorted(name for name in dir(cosim_settings) if not name.startswith("_"))
    members = [(name, getattr(cosim_settings, name)) for name in names]
    enums = [value for _, value in members if isinstance(value, enum.EnumMeta)]
    errors = [value for _, value in members
              if inspect.isclass(value) and issubclass(value, BaseException)]
    # Bases before the classes derived from them.
    errors.sort(key=lambda cls: (len(cls.__mro__), cls.__name__))
    functions = [(name, value) for name, value in members if callable(value)
                 and not inspect.isclass(value)]
    parts = [HEADER]
    parts += [enum_stub(cls) + "\n" for cls in enums]
    parts.append(ALIASES)
    parts += [error_stub(cls) + "\n" for cls in errors]
    for name, function in functions:
        parts += [text + "\n" for text in function_stubs(name, function)]
    return "".join(parts).rstrip("\n") + "\n"


if __name__ == "__main__":
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="utf-8") as out:
            out.write(stub())
    else:
        sys.stdout.write(stub())
