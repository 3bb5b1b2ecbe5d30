"""The fighter's tunable data as named parameters, each with its range, and candidates made from
them: a character file and an arena file that the game reads without rebuilding.

Only the character and the scene are tuned (proportions, collider sizes, joint drives and limits,
drag, sensitivities, friction, gravity); the game's rules and their constants are not data.
"""

from __future__ import annotations

import copy
import json
import math
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

ROOT = Path(__file__).resolve().parent.parent.parent
CHARACTER = ROOT / "assets/characters/wrestler.json"
ARENA = ROOT / "assets/arenas/ring.json"

GROUPS = {
    "trunk": ("Hips", "Spine", "Chest"),
    "head": ("Head",),
    "arms": ("UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R"),
    "hands": ("Hand_L", "Hand_R"),
    "legs": ("UpperLeg_L", "LowerLeg_L", "UpperLeg_R", "LowerLeg_R"),
    "feet": ("Foot_L", "Foot_R"),
}
# Finer groups for the values that the arm's two parts want apart.
GROUPS.update({"upperarms": ("UpperArm_L", "UpperArm_R"), "forearms": ("LowerArm_L", "LowerArm_R")})
WHOLE = ("trunk", "head", "arms", "hands", "legs", "feet")  # the groups that split the body between them
# Each joint by what it is, standing for the left and the right one.
JOINTS = {
    "spine": ("Spine", "Chest"), "neck": ("Head",), "shoulder": ("UpperArm_L", "UpperArm_R"),
    "elbow": ("LowerArm_L", "LowerArm_R"), "wrist": ("Hand_L", "Hand_R"), "hip": ("UpperLeg_L", "UpperLeg_R"),
    "knee": ("LowerLeg_L", "LowerLeg_R"), "ankle": ("Foot_L", "Foot_R"),
}
# What the game gives a part that the file leaves out (docs/character.md).
PHYSIQUE_DEFAULTS = {"sensitivity": 1.0, "drag": 0.0, "angularDrag": 0.05, "maxSpin": 7.0, "friction": 0.6,
                     "bounciness": 0.0}


@dataclass
class Data:
    """A character and an arena, as JSON objects."""

    character: dict
    arena: dict

    def part(self, name: str) -> dict:
        return next(p for p in self.character["parts"] if p["name"] == name)

    def parts(self, names) -> list[dict]:
        return [self.part(n) for n in names]


@dataclass(frozen=True)
class Parameter:
    name: str
    low: float
    high: float
    get: Callable[[Data], float]
    set: Callable[[Data, float], None]
    log: bool = False  # searched on a logarithmic scale

    def clamp(self, value: float) -> float:
        return min(self.high, max(self.low, value))

    def to_unit(self, value: float) -> float:
        value = self.clamp(value)
        if self.log:
            return (math.log(value) - math.log(self.low)) / (math.log(self.high) - math.log(self.low))
        return (value - self.low) / (self.high - self.low)

    def from_unit(self, u: float) -> float:
        u = min(1.0, max(0.0, u))
        if self.log:
            return math.exp(math.log(self.low) + u * (math.log(self.high) - math.log(self.low)))
        return self.low + u * (self.high - self.low)


def physique(group: str, key: str, low: float, high: float, log: bool = False) -> Parameter:
    names = GROUPS[group]

    def get(d: Data) -> float:
        return d.part(names[0]).get(key, PHYSIQUE_DEFAULTS[key])

    def set_(d: Data, v: float) -> None:
        for p in d.parts(names):
            p[key] = round(v, 5)

    return Parameter(f"{group}.{key}", low, high, get, set_, log)


def drive(joint: str, key: str, low: float, high: float) -> Parameter:
    """"spring" or "maxForce" (N·m), or "damping": the damper over the spring, s."""
    names = JOINTS[joint]

    def get(d: Data) -> float:
        j = d.part(names[0])["joint"]
        return j["damper"] / j["spring"] if key == "damping" else j[key]

    def set_(d: Data, v: float) -> None:
        for p in d.parts(names):
            j = p["joint"]
            damping = j["damper"] / j["spring"]
            if key == "damping":
                j["damper"] = round(v * j["spring"], 3)
            else:
                j[key] = round(v, 3)
                if key == "spring":
                    j["damper"] = round(damping * v, 3)  # the damping time stays as it was

    return Parameter(f"{joint}.{key}", low, high, get, set_, log=True)


def joint_limit(name: str, joint: str, key: str, index: int, sign: float, low: float, high: float) -> Parameter:
    names = JOINTS[joint]

    def get(d: Data) -> float:
        return sign * d.part(names[0])["joint"][key][index]

    def set_(d: Data, v: float) -> None:
        for p in d.parts(names):
            p["joint"][key][index] = round(sign * v, 2)

    return Parameter(name, low, high, get, set_)


def member(name: str, path: Callable[[Data], list | dict], key, low: float, high: float, sign: float = 1,
           log: bool = False) -> Parameter:
    """A number at `path(data)[key]`."""
    return Parameter(name, low, high, lambda d: sign * path(d)[key],
                     lambda d, v: path(d).__setitem__(key, round(sign * v, 4)), log)


def forearm() -> Parameter:
    """Elbow to wrist, m: the hand moves with the wrist and the forearm's capsule spans the bone."""
    def get(d: Data) -> float:
        return d.part("LowerArm_L")["position"][2] - d.part("Hand_L")["position"][2]

    def set_(d: Data, v: float) -> None:
        for side in ("L", "R"):
            elbow, hand = d.part(f"LowerArm_{side}"), d.part(f"Hand_{side}")
            hand["position"][2] = round(elbow["position"][2] - v, 4)
            elbow["shape"]["height"] = round(v + 0.04, 4)  # its caps reach a little past both joints
            elbow["shape"]["center"][2] = round(-v / 2, 4)

    return Parameter("forearm.length", 0.25, 0.55, get, set_)


def rest_lean(part: str, low: float, high: float) -> Parameter:
    def get(d: Data) -> float:
        return d.part(part).get("rest", [0, 0, 0])[0]

    def set_(d: Data, v: float) -> None:
        d.part(part)["rest"] = [round(v, 2), 0, 0]

    return Parameter(f"{part.lower()}.lean", low, high, get, set_)


PARAMETERS: list[Parameter] = [
    member("gravity", lambda d: d.arena["gravity"], 1, 11, 60, sign=-1),
    member("mat.friction", lambda d: d.arena, "matFriction", 0.3, 1.5),
    physique("feet", "friction", 0.3, 5, log=True),
    physique("trunk", "friction", 0.1, 1.5),
    *[physique(g, "drag", 0, 8) for g in WHOLE],
    *[physique(g, "angularDrag", 0.05, 300, log=True) for g in ("head", "arms", "hands", "legs", "feet")],
    physique("hands", "sensitivity", 0.005, 0.03, log=True),
    physique("head", "sensitivity", 0.05, 1.0, log=True),
    physique("trunk", "sensitivity", 0.03, 1.0, log=True),
    physique("arms", "sensitivity", 0.03, 1.0, log=True),
    physique("legs", "sensitivity", 0.03, 1.0, log=True),
    physique("feet", "sensitivity", 0.02, 1.0, log=True),
    *[physique(g, "maxSpin", 7, 40) for g in WHOLE],
    *[drive(j, "spring", 100, 8000) for j in JOINTS],
    *[drive(j, "damping", 0.01, 0.3) for j in JOINTS],
    # The game sets the arms' strength itself: their maximum force is not data.
    *[drive(j, "maxForce", 100, 8000) for j in ("spine", "neck", "wrist", "hip", "knee", "ankle")],
    joint_limit("shoulder.swingUp", "shoulder", "swing", 0, 1, 20, 120),
    joint_limit("shoulder.swingSide", "shoulder", "swing", 1, 1, 10, 90),
    joint_limit("elbow.bend", "elbow", "twist", 1, 1, 60, 150),
    joint_limit("knee.bend", "knee", "twist", 0, -1, 40, 130),
    joint_limit("hip.swingBack", "hip", "twist", 0, -1, 0, 40),
    member("guard.height", lambda d: d.character["guard"], 2, -0.8, 0.1),
    member("guard.ahead", lambda d: d.character["guard"], 1, -0.3, 0.3),
    rest_lean("Spine", -5, 25),
    rest_lean("Chest", -5, 20),
    forearm(),
    # Added in the second pass, after the first's so that its searches replay: blows that bounce
    # off, grip of the arms, the arm's two parts apart, and the ring.
    *[physique(g, "bounciness", 0, 1) for g in ("trunk", "head", "arms", "hands")],
    *[physique(g, "friction", 0.05, 1.5) for g in ("head", "arms", "hands")],
    physique("upperarms", "sensitivity", 0.003, 1.0, log=True),
    physique("forearms", "sensitivity", 0.003, 1.0, log=True),
    member("start.distance", lambda d: d.arena, "startDistance", 1.2, 3.0),
    member("ring.halfSize", lambda d: d.arena, "ringHalfSize", 3.0, 6.0),
]
BY_NAME = {p.name: p for p in PARAMETERS}


def base(character: Path = CHARACTER, arena: Path = ARENA) -> Data:
    return Data(json.loads(character.read_text()), json.loads(arena.read_text()))


def values_of(data: Data) -> dict[str, float]:
    return {p.name: p.get(data) for p in PARAMETERS}


def candidate(values: dict[str, float], start: Data) -> Data:
    data = copy.deepcopy(start)
    for name, value in values.items():
        BY_NAME[name].set(data, value)
    return data


def write(data: Data, folder: Path, stem: str) -> tuple[Path, Path]:
    folder.mkdir(parents=True, exist_ok=True)
    character, arena_file = folder / f"{stem}.character.json", folder / f"{stem}.arena.json"
    character.write_text(dump_character(data.character))
    arena_file.write_text(json.dumps(data.arena, indent=2) + "\n")
    return character, arena_file


def dump_character(character: dict) -> str:
    """One part or chain a line, as the bundled file is laid out."""
    head = {k: v for k, v in character.items() if k not in ("parts", "ik")}
    lines = ["{"] + [f"  {json.dumps(k)}: {json.dumps(v)}," for k, v in head.items()]
    for key in ("parts", "ik"):
        entries = character.get(key, [])
        last = key == "ik" or "ik" not in character
        lines.append(f"  {json.dumps(key)}: [")
        lines += [f"    {json.dumps(e)}{',' if i < len(entries) - 1 else ''}" for i, e in enumerate(entries)]
        lines.append("  ]" if last else "  ],")
    lines.append("}")
    return "\n".join(lines) + "\n"
