#!/usr/bin/env python3
"""Plays many seeds of the headless game in parallel and prints the feel table: how walking,
standing, punching and bot rounds feel, each figure with its spread over the runs and its target.

    tools/feel_table.py                                  # seeds 1..50, the bundled character
    tools/feel_table.py --character candidate.json --seeds 1-16 --jobs 8 --json table.json
"""

from __future__ import annotations

import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from feel.figures import feel_rows  # noqa: E402
from feel.runs import GROUPS, Setup, play, plan_runs  # noqa: E402
from feel.table import as_json, markdown  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent


def seed_list(text: str) -> list[int]:
    """"1-50", "3,5,8" or a mix: "1-10,20"."""
    seeds: list[int] = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        try:
            low, high = int(first), int(last or first)
        except ValueError:
            raise argparse.ArgumentTypeError(f"'{part}' is not a seed or a range of seeds") from None
        if low < 1 or high < low:
            raise argparse.ArgumentTypeError(f"'{part}': seeds start at 1 and ranges run upward")
        seeds += range(low, high + 1)
    return seeds


def default_game() -> Path:
    for build in ("build/release", "build/rel"):
        if (ROOT / build / "ringside").exists():
            return ROOT / build / "ringside"
    return ROOT / "build/release/ringside"


def arguments(argv: list[str] | None = None) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", type=Path, default=default_game(), help="the ringside binary (default: the Release build)")
    parser.add_argument("--character", type=Path, help="character file for both fighters (default: the bundled one)")
    parser.add_argument("--arena", type=Path, help="arena file (default: the bundled ring)")
    parser.add_argument("--seeds", type=seed_list, default=seed_list("1-50"), help="seeds to play, e.g. 1-50 (default)")
    parser.add_argument("--jobs", type=int, default=8, help="game processes at a time (default 8)")
    parser.add_argument("--groups", default=",".join(GROUPS), help=f"groups of runs to play (default all: {','.join(GROUPS)})")
    parser.add_argument("--title", default="Feel table", help="heading of the markdown table")
    parser.add_argument("--json", type=Path, help="also write the table as JSON to this file")
    return parser.parse_args(argv)


def main(argv: list[str] | None = None) -> int:
    args = arguments(argv)
    if not args.game.exists():
        print(f"feel_table: no game at {args.game}; build Release first (see README.md)", file=sys.stderr)
        return 2
    setup = Setup(args.game, args.character, args.arena)
    runs = plan_runs(args.seeds, [g for g in args.groups.split(",") if g])
    print(f"feel_table: {len(runs)} runs of {setup.game} on {args.jobs} processes", file=sys.stderr)
    outcomes = play(setup, runs, args.jobs)
    failed = [o for o in outcomes if o.error]
    for o in failed[:5]:
        print(f"  run failed: {' '.join(setup.command(o.run))}: {o.error}", file=sys.stderr)
    rows = feel_rows(outcomes)
    print(markdown(rows, args.title))
    if args.json:
        about = {"game": str(setup.game), "character": str(setup.character or "bundled"),
                 "arena": str(setup.arena or "bundled"), "seeds": args.seeds, "failed_runs": len(failed)}
        args.json.write_text(as_json(rows, about) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
