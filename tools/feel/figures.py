"""The figures of the feel table, each worked out from the runs and held against its target.

A target on a figure of every run ("in every run") is met when every run meets it; a target on
the median or a quartile of the runs, on a count of runs or on a pooled share is met when that
one number meets it. Each row also carries a shortfall: 0 when the target is met, growing with
how far the runs are from it, so a search can rank candidates that all miss.
"""

from __future__ import annotations

import math
from collections import Counter
from dataclasses import dataclass
from typing import Callable, Iterable, Sequence

from feel.runs import PLAYERS, Outcome
from feel.stats import Spread, binomial_two_sided_p

# Columns of a fighter's track and of its list of blows (see the README's headless report).
T, X, Y, Z, TILT, REACH, SLIDE, PLANTED, HEALTH, STEPPING, FACING = range(11)
WHEN, BY, ON, CONTACT, CAME_IN, WENT_ON, LOST, PUNCH = range(8)
REAL_BLOW = 3.0  # m/s: a part that strikes this fast throws a blow, not a lean
TURNED_AWAY = 90.0  # degrees from the way to the opponent: its walk no longer takes it there
ROUND_LIMIT = 120.0  # s a bot round may last before it counts as undecided
STANDING_SHARE = 0.75  # of the standing height: hips at least this high stand


@dataclass
class Row:
    section: str
    figure: str
    target: str = ""
    unit: str = ""
    spread: Spread | None = None  # of the figure over the runs
    value: str = ""  # the number held against the target, as text
    met: bool | None = None  # None: reported without a target
    shortfall: float = 0.0


def missing(section: str, figure: str, target: str = "", why: str = "no runs") -> Row:
    return Row(section, figure, target, value=f"n/a ({why})", met=None if not target else False,
               shortfall=1.0 if target else 0.0)


def relative_miss(value: float, low: float | None, high: float | None) -> float:
    """How far `value` lies outside [low, high], relative to the bound it misses."""
    if low is not None and value < low:
        return (low - value) / max(abs(low), 1e-9)
    if high is not None and value > high:
        return (value - high) / max(abs(high), 1e-9)
    return 0.0


def bound_text(low: float | None, high: float | None, unit: str) -> str:
    unit = f" {unit}" if unit else ""
    if low is not None and high is not None:
        return f"{low:g} to {high:g}{unit}"
    return f"≥ {low:g}{unit}" if low is not None else f"≤ {high:g}{unit}"


def every_run(section: str, figure: str, values: Sequence[float], low: float | None = None,
              high: float | None = None, unit: str = "") -> Row:
    target = f"{bound_text(low, high, unit)} in every run"
    if not values:
        return missing(section, figure, target)
    misses = [relative_miss(v, low, high) for v in values]
    inside = sum(1 for m in misses if m == 0)
    return Row(section, figure, target, unit, Spread.of(values), f"{inside}/{len(values)} runs",
               inside == len(values), sum(misses) / len(misses))


def on_statistic(section: str, figure: str, values: Sequence[float], statistic: str, low: float | None = None,
                 unit: str = "", high: float | None = None) -> Row:
    """A target on the median or the lower quartile of the runs."""
    target = f"{statistic} {bound_text(low, high, unit)}"
    spread = Spread.of(values)
    if spread is None:
        return missing(section, figure, target)
    value = spread.median if statistic == "median" else spread.lower_quartile
    miss = relative_miss(value, low, high)
    return Row(section, figure, target, unit, spread, f"{value:.3g}", miss == 0, miss)


def count_of(section: str, figure: str, count: int, total: int, need: int | None = None,
             at_most: int | None = None) -> Row:
    if total == 0 and at_most is not None:
        return Row(section, figure, f"≤ {at_most}", value="0 of 0", met=True)
    if total == 0:
        return missing(section, figure, "counted")
    if need is not None:
        return Row(section, figure, f"≥ {need}/{total}", value=f"{count}/{total}", met=count >= need,
                   shortfall=max(0, need - count) / total)
    return Row(section, figure, f"≤ {at_most}", value=f"{count} of {total}", met=count <= at_most,
               shortfall=max(0, count - at_most) / max(total, 1))


def share_of(section: str, figure: str, part: float, whole: float, low: float, spread_of: Sequence[float]) -> Row:
    target = f"≥ {low:.0%}"
    if whole <= 0:
        return missing(section, figure, target, "nothing counted")
    share = part / whole
    return Row(section, figure, target, "", Spread.of(spread_of), f"{share:.0%}", share >= low,
               relative_miss(share, low, None))


# --- reading the reports ------------------------------------------------------------------------

def reports(outcomes: Iterable[Outcome], group: str, variant: str = "") -> list[dict]:
    return [o.report for o in outcomes if o.run.group == group and o.run.variant == variant and o.report]


def fighter(report: dict, name: str) -> dict:
    return next(f for f in report["fighters"] if f["name"] == name)


def track(report: dict, name: str) -> list[list[float]] | None:
    return fighter(report, name).get("track")


def at(samples: list[list[float]], t: float) -> list[float]:
    """The last sample taken at or before `t` s."""
    chosen = samples[0]
    for sample in samples:
        if sample[T] > t + 1e-6:
            break
        chosen = sample
    return chosen


def between(samples: list[list[float]], start: float, end: float) -> list[list[float]]:
    return [s for s in samples if start - 1e-6 < s[T] <= end + 1e-6]


def toward_opponent(report: dict) -> tuple[float, float]:
    """Unit vector in the ground plane from Red's starting place to Blue's."""
    red, blue = track(report, "Red")[0], track(report, "Blue")[0]
    dx, dz = blue[X] - red[X], blue[Z] - red[Z]
    length = math.hypot(dx, dz) or 1.0
    return dx / length, dz / length


def along(samples: list[list[float]], direction: tuple[float, float], start: float, end: float) -> float:
    """How far the hips went along `direction` from `start` to `end` s, m."""
    a, b = at(samples, start), at(samples, end)
    return (b[X] - a[X]) * direction[0] + (b[Z] - a[Z]) * direction[1]


def ground_distance(a: list[float], b: list[float]) -> float:
    return math.hypot(b[X] - a[X], b[Z] - a[Z])


def severed_any(report: dict) -> bool:
    return any(f["severed"] for f in report["fighters"])


def turned_away(rounds: list[dict], name: str | None = None) -> float | None:
    """The share of the fighters' time (only `name`'s, if given) they faced more than 90° away
    from their opponent: the walk and the bot's aim follow the heading, so such a fighter walks
    past its opponent or into the ropes."""
    samples = [s[FACING] for r in rounds for f in r["fighters"] if name in (None, f["name"]) and f.get("track")
               for s in f["track"] if len(s) > FACING]
    if not samples:
        return None
    return sum(1 for a in samples if a > TURNED_AWAY) / len(samples)


def standing(f: dict, height_above_floor: float) -> bool:
    return not f["failed"] and height_above_floor >= STANDING_SHARE * f.get("standing_height", 0)


# --- the sections -------------------------------------------------------------------------------

WINDOW = 0.25  # s over which a walking speed is measured


def walk_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "walk forward held"
    walks = [r for r in reports(outcomes, "walk-track") if track(r, "Red")]
    slowest, fastest, peak = [], [], []
    for r in walks:
        samples, direction = track(r, "Red"), toward_opponent(r)
        # A run ends early when a fighter fails (the walker ran into the other): its last
        # windows are not measured, and one that ends before 1 s has no settled speed at all.
        windows = [k * WINDOW for k in range(8) if (k + 1) * WINDOW <= samples[-1][T] + 1e-6]
        speeds = [(start, along(samples, direction, start, start + WINDOW) / WINDOW) for start in windows]
        settled = [v for start, v in speeds if start >= 1.0 - 1e-6] or [0.0]
        slowest.append(min(settled))
        fastest.append(max(settled))
        peak.append(max(v for _, v in speeds) if speeds else 0.0)
    advances = [fighter(r, "Red")["advance"] for r in reports(outcomes, "walk")]
    return [
        every_run(section, "hips speed from 1 s to 2 s, slowest 0.25 s", slowest, low=0.8, unit="m/s"),
        every_run(section, "hips speed from 1 s to 2 s, fastest 0.25 s", fastest, high=1.6, unit="m/s"),
        every_run(section, "hips speed in the first 2 s, fastest 0.25 s", peak, high=1.8, unit="m/s"),
        every_run(section, "advance of `--walk --seconds 2`", advances, low=1.0, high=3.2, unit="m"),
    ]


PLANTED_SHARE = 0.25  # of the foot-time: feet planted less than this barely touch the mat


def feet_rows(outcomes: list[Outcome]) -> list[Row]:
    ratios, shares = [], []
    for r in reports(outcomes, "walk-track"):
        samples = track(r, "Red")
        if not samples:
            continue
        window = between(samples, 0.5, 2.0)
        planted = sum(s[PLANTED] for s in window)
        shares.append(planted / (2 * 1.5))
        hips_speed = along(samples, toward_opponent(r), 0.5, 2.0) / 1.5
        if hips_speed <= 0.05:
            continue
        # Feet that barely touch the mat hold nothing: such a walk counts as sliding at the
        # hips' own speed.
        ratios.append(sum(s[SLIDE] for s in window) / planted / hips_speed if planted >= PLANTED_SHARE * 3 else 1.0)
    section = "feet while stepping"
    return [
        every_run(section, "planted foot's slide over the hips' speed, 0.5 s to 2 s (1 where the feet are "
                  f"planted less than {PLANTED_SHARE:.0%} of the time)", ratios, high=0.2),
        Row(section, "share of the foot-time planted, 0.5 s to 2 s", spread=Spread.of(shares),
            value=f"{Spread.of(shares).median:.0%} median" if shares else "n/a"),
    ]


def idle_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "idle"
    idles = reports(outcomes, "idle")
    stood = sum(1 for r in idles if not any(f["failed"] for f in r["fighters"]))
    drifts = []
    for r in idles:
        tracks = [f.get("track") for f in r["fighters"]]
        if all(tracks):
            drifts.append(max(ground_distance(at(t, 1.0), t[-1]) for t in tracks))
    # Our own target, not the issue's: an idle fighter stands upright, or its guard and its punch
    # start from a hunch.
    tilts = [max(s[TILT] for f in r["fighters"] for s in between(f["track"], 2.0, 60.0))
             for r in idles if all(f.get("track") for f in r["fighters"])]
    stepping = sum(1 for r in idles for f in r["fighters"] if f.get("track") and f["track"][-1][STEPPING:STEPPING + 1] == [1])
    return [
        count_of(section, "both fighters standing after 60 s", stood, len(idles), need=len(idles)),
        every_run(section, "drift of the hips from 1 s to 60 s, the farther fighter", drifts, high=0.3, unit="m"),
        every_run(section, "chest tilt from upright from 2 s to 60 s, largest of the two (our own target)", tilts,
                  high=25, unit="°"),
        Row(section, "fighters stepping in place by the end (once started, stepping never stops)",
            value=f"{stepping} of {2 * len(idles)}"),
    ]


PRESS = 1.0  # s into the run at which the scripted player taps attack once


def punch_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "one attack into the air"
    punches = [r for r in reports(outcomes, "punch") if track(r, "Red")]
    tilts, reaches, travels, stood = [], [], [], 0
    for r in punches:
        samples = track(r, "Red")
        travels.append(ground_distance(at(samples, PRESS), samples[-1]))
        tilts.append(max(s[TILT] for s in between(samples, PRESS, PRESS + 2)))
        guard = between(samples, PRESS - 0.2, PRESS)
        reaches.append(max(s[REACH] for s in between(samples, PRESS, PRESS + 1)) -
                       sum(s[REACH] for s in guard) / len(guard))
        stood += standing(fighter(r, "Red"), samples[-1][Y])
    return [
        every_run(section, "chest tilt from upright in the 2 s after the press", tilts, high=25, unit="°"),
        count_of(section, "attacker standing 2 s after the press", stood, len(punches), need=len(punches)),
        every_run(section, "hand's reach toward the opponent beyond the guard, relative to the chest", reaches,
                  low=0.5, unit="m"),
        # Our own target, not the issue's: a punch that carries its thrower across the ring is a
        # dive, and against a fighter who stands still the bot then lunges past its mark.
        every_run(section, "how far the attacker's hips travel in the 2 s after the press (our own target)", travels,
                  high=0.8, unit="m"),
    ]


def bot_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "bot vs bot"
    rounds = reports(outcomes, "bots")
    if not rounds:
        return [missing(section, "rounds")]
    lengths = [r["seconds"] if r.get("decided") else ROUND_LIMIT for r in rounds]
    decided = sum(1 for r in rounds if r.get("decided"))
    red = sum(1 for r in rounds if r.get("winner") == "Red")
    blue = sum(1 for r in rounds if r.get("winner") == "Blue")
    draws = sum(1 for r in rounds if r.get("draw"))
    p = binomial_two_sided_p(red, red + blue)
    causes = Counter(f["cause"] for r in rounds for f in r["fighters"] if f["failed"])
    away = turned_away(rounds)
    facing = [Row(section, f"time the fighters faced more than {TURNED_AWAY:g}° away from each other",
                  value=f"{away:.0%}")] if away is not None else []
    return [
        on_statistic(section, "round length", lengths, "median", 8, "s"),
        on_statistic(section, "round length", lengths, "lower quartile", 4, "s"),
        count_of(section, f"rounds decided within {ROUND_LIMIT:g} s", decided, len(rounds), need=len(rounds) - 1),
        on_statistic(section, "blows that play \"Punch\" per round", [r["splashes"] for r in rounds], "median", 4),
        Row(section, "side bias: Red wins against Blue wins (two-sided binomial p)", "p ≥ 0.05",
            value=f"Red {red}, Blue {blue}, draws {draws}: p = {p:.3f}", met=p >= 0.05,
            shortfall=max(0.0, (0.05 - p) / 0.05)),
        Row(section, "how fighters failed", value=", ".join(f"{c} {n}" for c, n in causes.most_common()) or "none"),
        *facing,
    ]


def standing_rows(outcomes: list[Outcome]) -> list[Row]:
    falls = [f for o in outcomes if o.report for r in o.lines if "fighters" in r for f in r["fighters"]
             if f["failed"] and f["cause"] == "on-opponent"]
    if any("fall_hips_height" not in f for f in falls):
        return [missing("standing fighters", "\"on-opponent\" failures with the hips at 75 % of standing height or more",
                        "none", "no fall heights reported")]
    high = sum(1 for f in falls if f["fall_hips_height"] >= STANDING_SHARE * f["standing_height"])
    return [count_of("standing fighters", "\"on-opponent\" failures with the hips at 75 % of standing height or "
                     "more, in every run of the table", high, len(falls), at_most=0)]


PART_KINDS = (("Hand", "hands"), ("LowerArm", "forearms"), ("UpperArm", "upper arms"), ("Head", "head"),
              ("Hips", "trunk"), ("Spine", "trunk"), ("Chest", "trunk"), ("UpperLeg", "legs"), ("LowerLeg", "legs"),
              ("Foot", "feet"))


def part_kind(name: str) -> str:
    """What kind of part struck: a body part's name, or any other object's (the mat, the ropes)."""
    return next((kind for prefix, kind in PART_KINDS if name.startswith(prefix)), "the ring")


def hit_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "hits that read"
    rounds = [r for r in reports(outcomes, "bots") if "health_lost" in r["fighters"][0]]
    lost = [sum(f["health_lost"] for f in r["fighters"]) for r in rounds]
    to_punches = [sum(f["health_lost_to_splashes"] for f in r["fighters"]) for r in rounds]
    shares = [p / w for p, w in zip(to_punches, lost) if w > 0]
    rows = [share_of(section, "health lost to blows that play \"Punch\", of all health lost in bot rounds",
                     sum(to_punches), sum(lost), 0.6, shares)]
    listed = [r for r in rounds if all("blows" in f for f in r["fighters"])]
    if not listed:
        return rows
    blows = [[b for f in r["fighters"] for b in f["blows"]] for r in listed]
    # The rule reads the striker's speed after the contact: a striker that comes in fast and stops
    # dead plays nothing, one that a slow contact leaves moving plays "Punch". So the table also
    # says how fast the strikers came in, and how slow the slowest "Punch" striker was.
    real = [sum(b[LOST] for b in bs if b[CAME_IN] >= REAL_BLOW) for bs in blows]
    whole = [sum(b[LOST] for b in bs) for bs in blows]
    rows.append(Row(section, f"health lost to blows whose striking part came in at {REAL_BLOW:g} m/s or more, of all "
                    "health lost in bot rounds", spread=Spread.of([p / w for p, w in zip(real, whole) if w > 0]),
                    value=f"{sum(real) / max(sum(whole), 1e-9):.0%}"))
    slowest = [min(b[WENT_ON] for b in bs if b[PUNCH]) for bs in blows if any(b[PUNCH] for b in bs)]
    rows.append(every_run(section, "slowest striking part of a blow that plays \"Punch\", after the contact (our own "
                          "target: a \"Punch\" is a real blow)", slowest, low=REAL_BLOW, unit="m/s"))
    rows.append(on_statistic(section, "blood splashes per round, one with each \"Punch\" blow (our own target: tens, "
                             "not hundreds)", [r["splashes"] for r in listed], "median", high=60))
    by_kind = Counter()
    for bs in blows:
        for b in bs:
            by_kind[part_kind(b[BY])] += b[LOST]
    total = sum(by_kind.values()) or 1.0
    rows.append(Row(section, "health lost in bot rounds by the striking part",
                    value=", ".join(f"{kind} {amount / total:.0%}" for kind, amount in by_kind.most_common())))
    return rows


def tear_rows(outcomes: list[Outcome]) -> list[Row]:
    section = "limb tearing"
    rows = []
    for threshold, need in (("500", 0.5), ("1500", 0.1)):
        rounds = reports(outcomes, "bots-tear", threshold)
        torn = sum(1 for r in rounds if severed_any(r))
        heads = sum(1 for r in rounds for f in r["fighters"] if "Head" in f["severed"])
        row = count_of(section, f"bot rounds at {threshold} N/kg in which a limb tears", torn, len(rounds),
                       need=math.ceil(need * len(rounds)))
        if rounds:
            row.value += f" ({heads} heads lost)"
        rows.append(row)
    walks = reports(outcomes, "walk") + [r for t in ("500", "1500") for r in reports(outcomes, "walk-tear", t)]
    torn = sum(1 for r in walks if severed_any(r))
    rows.append(count_of(section, "walks (2500, 1500 and 500 N/kg) that tear a limb", torn, len(walks), at_most=0))
    # Why limbs tear or not: a joint breaks under the character's mass (3 kg) times the threshold,
    # 1500 N at the lowest setting, 4500 N at 1500 and 7500 N at 2500.
    for group, what in (("bots", "bot round at 2500 N/kg"), ("walk", "walk of 2 s")):
        peaks = [max(f["joint_peak"] for f in r["fighters"]) for r in reports(outcomes, group)]
        rows.append(Row(section, f"hardest pull on any joint of a standing fighter in a {what}", unit="N",
                        spread=Spread.of(peaks), value=f"{max(peaks):.0f} N at most" if peaks else "n/a"))
    return rows


# Our own targets for two scripted players: one who stands still loses to the bot, and soon; one
# who mashes forward and attack does not freeze the round into an endless clinch. Each: what is
# counted, within how many seconds, in at least which share of the rounds.
PLAYER_TARGETS = {"do nothing": ("rounds the bot wins", 30.0, 0.5),
                  "hold both": ("rounds decided", ROUND_LIMIT, 0.9)}


def player_rows(outcomes: list[Outcome]) -> list[Row]:
    rows = []
    for name in PLAYERS:
        rounds = reports(outcomes, "players", name)
        if not rounds:
            rows.append(missing("scripted player vs bot", name))
            continue
        wins = sum(1 for r in rounds if r.get("winner") == "Red")
        losses = sum(1 for r in rounds if r.get("winner") == "Blue")
        draws = sum(1 for r in rounds if r.get("draw"))
        undecided = sum(1 for r in rounds if not r.get("decided"))
        lengths = Spread.of([r["seconds"] if r.get("decided") else ROUND_LIMIT for r in rounds])
        rows.append(Row("scripted player vs bot", f"{name}: the player's win rate",
                        value=f"{wins / len(rounds):.0%} (won {wins}, lost {losses}, drawn {draws}, "
                              f"undecided {undecided} of {len(rounds)}; median round {lengths.median:.1f} s)"))
        if name in PLAYER_TARGETS:
            what, within, share = PLAYER_TARGETS[name]
            counted = sum(1 for r in rounds if r.get("decided") and r["seconds"] <= within and
                          (what == "rounds decided" or r.get("winner") == "Blue"))
            rows.append(count_of("scripted player vs bot", f"{name}: {what} within {within:g} s (our own target)",
                                 counted, len(rounds), need=math.ceil(share * len(rounds))))
            away = turned_away(rounds, "Blue")
            if away is not None:
                rows.append(Row("scripted player vs bot", f"{name}: time the bot faced more than {TURNED_AWAY:g}° away "
                                "from the player", value=f"{away:.0%}"))
    return rows


SECTIONS: list[Callable[[list[Outcome]], list[Row]]] = [
    walk_rows, feet_rows, idle_rows, punch_rows, bot_rows, standing_rows, hit_rows, tear_rows, player_rows,
]


def feel_rows(outcomes: list[Outcome]) -> list[Row]:
    rows = []
    for section in SECTIONS:
        try:
            rows += section(outcomes)
        except (KeyError, IndexError, TypeError, ValueError, StopIteration) as e:
            # An older game reports fewer fields: say so instead of stopping the table.
            rows.append(missing(section.__name__.removesuffix("_rows"), "all figures", "reported", f"{type(e).__name__}: {e}"))
    return rows
