#!/usr/bin/env python3
"""Searches the fighter's data for the character and arena that meet the feel table's targets.

Each candidate is a character file and an arena file (tools/feel/tuning.py says which values
may change and within which ranges); the feel table scores it by the sum of its rows' shortfalls
on a block of seeds. The game is chaotic: a tiny change plays other rounds, and a candidate's
score moves by a few tenths from one block of seeds to the next. So the search is a seeded (1+1)
evolution strategy that plays each try on the next block of seeds in turn and holds it against
the standing candidate on the same block: a try changes one to three random parameters by a
Gaussian step, and wins when it scores lower. The step grows after a win and shrinks after a
loss, so that about one try in five wins. Everything it plays is logged, one JSON line each.

    tools/feel_search.py --try gravity=30 feet.friction=3 --seeds 1-12
    tools/feel_search.py --search --seed 7 --budget 200 --seeds 1-48 --block 12 --out /tmp/search
"""

from __future__ import annotations

import argparse
import json
import random
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from feel import tuning  # noqa: E402
from feel.figures import Row, feel_rows  # noqa: E402
from feel.runs import Setup, play, plan_runs  # noqa: E402
from feel.table import markdown  # noqa: E402
from feel_table import default_game, seed_list  # noqa: E402

# Of the scripted players the search plays only the two that carry targets; the others are
# reported, not tuned for.
SEARCH_GROUPS = ("walk", "walk-track", "walk-tear", "idle", "punch", "bots", "bots-tear", "players:do nothing|hold both")
# Round length is the hardest target and the one a player notices first; a blow that reads as
# one (health lost to "Punch" blows) is the other thing a player sees in every exchange.
WEIGHTS = {("bot vs bot", "round length"): 2.0,
           ("hits that read", "health lost to blows that play \"Punch\", of all health lost in bot rounds"): 3.0}


def score(rows: list[Row]) -> float:
    return sum(r.shortfall * WEIGHTS.get((r.section, r.figure), 1.0) for r in rows)


class Evaluator:
    def __init__(self, game: Path, groups: tuple[str, ...], jobs: int, out: Path):
        self.game, self.groups, self.jobs, self.out = game, groups, jobs, out
        self.count = 0
        out.mkdir(parents=True, exist_ok=True)
        self.log = (out / "candidates.jsonl").open("a")

    def __call__(self, data: tuning.Data, values: dict[str, float], seeds: list[int]) -> tuple[float, list[Row]]:
        self.count += 1
        character, arena = tuning.write(data, self.out, "candidate")
        outcomes = play(Setup(self.game, character, arena), plan_runs(seeds, self.groups), self.jobs, progress=False)
        rows = feel_rows(outcomes)
        failed = sum(1 for o in outcomes if o.error)
        total = score(rows) + failed  # a candidate the game cannot play is no candidate
        self.log.write(json.dumps({"n": self.count, "seeds": [seeds[0], seeds[-1]], "score": total, "failed_runs": failed,
                                   "values": values,
                                   "missed": [f"{r.section}: {r.figure}: {r.value}" for r in rows if r.met is False]}) + "\n")
        self.log.flush()
        return total, rows


def parse_assignments(items: list[str]) -> dict[str, float]:
    values = {}
    for item in items:
        name, _, text = item.partition("=")
        if name not in tuning.BY_NAME:
            raise SystemExit(f"feel_search: unknown parameter '{name}' (known: {', '.join(tuning.BY_NAME)})")
        try:
            values[name] = float(text)
        except ValueError:
            raise SystemExit(f"feel_search: '{item}' needs a number") from None
    return values


def search(evaluate: Evaluator, start: tuning.Data, names: list[str], budget: int, rng: random.Random,
           blocks: list[list[int]], out: Path) -> dict[str, float]:
    """Runs `budget` tries; returns the values of the candidate standing at the end."""
    parameters = [tuning.BY_NAME[n] for n in names]
    best = {p.name: p.clamp(p.get(start)) for p in parameters}
    best_on: dict[int, float] = {}  # the standing candidate's score on each block of seeds
    spread = 0.15  # of each parameter's unit range
    for step in range(budget):
        block = step % len(blocks)
        if block not in best_on:
            best_on[block], _ = evaluate(tuning.candidate(best, start), best, blocks[block])
        changed = rng.sample(parameters, k=min(len(parameters), rng.randint(1, 3)))
        trial = dict(best)
        for p in changed:
            trial[p.name] = p.from_unit(p.to_unit(best[p.name]) + rng.gauss(0, spread))
        trial_score, _ = evaluate(tuning.candidate(trial, start), trial, blocks[block])
        # Both played the same seeds: the comparison is fair, and the next blocks score the
        # winner afresh, so a lucky block does not crown it for good.
        kept = trial_score < best_on[block]
        spread = min(0.4, spread * 1.2) if kept else max(0.02, spread * 0.95)  # the one-fifth rule
        print(f"{step}: block {block} {trial_score:.3f} against {best_on[block]:.3f} {'kept' if kept else '    '} "
              f"step {spread:.3f} ({', '.join(f'{p.name}={trial[p.name]:.4g}' for p in changed)})", file=sys.stderr, flush=True)
        if kept:
            best, best_on = trial, {block: trial_score}
            tuning.write(tuning.candidate(best, start), out, "best")
            (out / "best.values.json").write_text(json.dumps(best, indent=1) + "\n")
    return best


def arguments() -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--try", dest="assignments", nargs="*", metavar="NAME=VALUE",
                      help="play one candidate: the start's data with these values, and print its table")
    mode.add_argument("--search", action="store_true", help="search from the start's data")
    mode.add_argument("--list", action="store_true", help="list the parameters with their ranges and start values")
    parser.add_argument("--game", type=Path, default=default_game())
    parser.add_argument("--character", type=Path, default=tuning.CHARACTER, help="the start's character")
    parser.add_argument("--arena", type=Path, default=tuning.ARENA, help="the start's arena")
    parser.add_argument("--values", type=Path, help="a JSON object of parameter values laid over the start")
    parser.add_argument("--seeds", type=seed_list, default=seed_list("1-48"),
                        help="seeds to play (default 1-48); a search splits them into blocks")
    parser.add_argument("--block", type=int, default=12, help="seeds a search's candidate plays (default 12)")
    parser.add_argument("--groups", default=",".join(SEARCH_GROUPS), help="groups of runs each candidate plays")
    parser.add_argument("--params", help="comma-separated parameters to search (default: all)")
    parser.add_argument("--budget", type=int, default=200, help="tries of a search (default 200)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the search's choices (default 1)")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--out", type=Path, default=Path("/tmp/feel-search"), help="where candidates and the log go")
    return parser.parse_args()


def main() -> int:
    args = arguments()
    start = tuning.base(args.character, args.arena)
    if args.values:
        start = tuning.candidate(json.loads(args.values.read_text()), start)
    if args.list:
        for p in tuning.PARAMETERS:
            print(f"{p.name:22} {p.get(start):10.4g}   {p.low:g} .. {p.high:g}{' (log)' if p.log else ''}")
        return 0
    groups = tuple(g for g in args.groups.split(",") if g)
    evaluate = Evaluator(args.game, groups, args.jobs, args.out)
    if args.search:
        names = args.params.split(",") if args.params else list(tuning.BY_NAME)
        blocks = [args.seeds[i:i + args.block] for i in range(0, len(args.seeds), args.block)]
        began = time.time()
        best = search(evaluate, start, names, args.budget, random.Random(args.seed), blocks, args.out)
        print(json.dumps(best, indent=1))
        print(f"feel_search: {evaluate.count} candidates played in {(time.time() - began) / 60:.1f} min; "
              f"files in {args.out}", file=sys.stderr)
        return 0
    values = parse_assignments(args.assignments)
    total, rows = evaluate(tuning.candidate(values, start), values, args.seeds)
    tuning.write(tuning.candidate(values, start), args.out, "tried")
    print(markdown(rows, f"{' '.join(args.assignments) or 'the start'}: score {total:.3f}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
