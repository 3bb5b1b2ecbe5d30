"""The headless runs the feel table is made of, and playing them in parallel processes."""

from __future__ import annotations

import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path
from typing import Iterable, Sequence

# The scripted players the table reports on, each against the bot.
PLAYERS = {
    "do nothing": "idle",
    "hold forward + tap attack": "forward,tap=0.5",
    "hold both": "forward,attack",
    "stop at 1.6 m and tap": "forward,stop=1.6,tap=0.5",
    "hit and run": "forward,stop=1.6,run=0.8",
}
TEAR_THRESHOLDS = ("500", "1500")  # N/kg: the lowest setting and one in the middle
ROUND = ("--rounds", "1", "--seconds", "120")
# Rounds also list their blows and track the fighters, for what the blows were and where the
# fighters faced.
WATCHED_ROUND = (*ROUND, "--blows", "--track", "0.25")

# Every group of runs: its variants and the game's arguments for each. A run's seconds count game
# time from the scene load, and the first 0.7 s or so bring the scene up before anything moves:
# the tracked runs last long enough to hold the 2 s (or 3 s) they measure.
GROUPS: dict[str, dict[str, tuple[str, ...]]] = {
    "walk": {"": ("--walk", "--seconds", "2")},
    "walk-track": {"": ("--walk", "--seconds", "3", "--track", "0.05")},
    "walk-tear": {t: ("--walk", "--seconds", "2", "--dismember", t) for t in TEAR_THRESHOLDS},
    "idle": {"": ("--idle", "--seconds", "60", "--track", "0.5")},
    "punch": {"": ("--player", "once=1", "--seconds", "3.8", "--track", "0.02")},
    "bots": {"": ("--bot-vs-bot", *WATCHED_ROUND)},
    "bots-tear": {t: ("--bot-vs-bot", *ROUND, "--dismember", t) for t in TEAR_THRESHOLDS},
    "players": {name: ("--player", plan, "--vs-computer", *WATCHED_ROUND) for name, plan in PLAYERS.items()},
}


@dataclass(frozen=True)
class Run:
    group: str
    variant: str
    seed: int
    args: tuple[str, ...]


@dataclass
class Outcome:
    run: Run
    lines: list[dict] = field(default_factory=list)  # the JSON lines the game printed
    error: str | None = None

    @property
    def report(self) -> dict | None:
        """The match (or the round) the run played."""
        return self.lines[0] if self.lines and not self.error else None


@dataclass(frozen=True)
class Setup:
    """Which game plays, with which character and arena files (None: the bundled ones)."""

    game: Path
    character: Path | None = None
    arena: Path | None = None

    def command(self, run: Run) -> list[str]:
        command = [str(self.game), "--headless", *run.args, "--seed", str(run.seed)]
        if self.character:
            command += ["--character", str(self.character)]
        if self.arena:
            command += ["--arena", str(self.arena)]
        return command


def plan_runs(seeds: Iterable[int], groups: Sequence[str] = tuple(GROUPS)) -> list[Run]:
    """Each group's runs for every seed; "group:a|b" plays only the variants a and b of it."""
    chosen: list[tuple[str, list[str]]] = []
    for spec in groups:
        group, _, variants = spec.partition(":")
        if group not in GROUPS:
            raise ValueError(f"unknown group {group}; known: {', '.join(GROUPS)}")
        names = variants.split("|") if variants else list(GROUPS[group])
        unknown = [v for v in names if v not in GROUPS[group]]
        if unknown:
            raise ValueError(f"group {group} has no variant {', '.join(unknown)}; it has: {', '.join(GROUPS[group])}")
        chosen.append((group, names))
    return [
        Run(group, variant, seed, GROUPS[group][variant])
        for seed in seeds
        for group, variants in chosen
        for variant in variants
    ]


def play_one(setup: Setup, run: Run, timeout: float = 900) -> Outcome:
    environment = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    try:
        done = subprocess.run(setup.command(run), capture_output=True, text=True, timeout=timeout, env=environment)
    except (OSError, subprocess.TimeoutExpired) as e:
        return Outcome(run, error=str(e))
    if done.returncode != 0:
        last = (done.stderr.strip().splitlines() or ["no message"])[-1]
        return Outcome(run, error=f"exit {done.returncode}: {last}")
    try:
        lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    except json.JSONDecodeError as e:
        return Outcome(run, error=f"unreadable report: {e}")
    return Outcome(run, lines=lines, error=None if lines else "no report")


def play(setup: Setup, runs: Sequence[Run], jobs: int, progress: bool = True) -> list[Outcome]:
    """Plays every run, `jobs` processes at a time; outcomes in the order of `runs`."""
    outcomes: list[Outcome] = []
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for i, outcome in enumerate(pool.map(lambda run: play_one(setup, run), runs), 1):
            outcomes.append(outcome)
            if progress and (i % 50 == 0 or i == len(runs)):
                print(f"  played {i}/{len(runs)} runs", file=sys.stderr, flush=True)
    return outcomes
