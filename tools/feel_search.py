#!/usr/bin/env python3
"""Searches the fighter's data for the character and arena that meet the feel table's targets.

Each candidate is a character file and an arena file (tools/feel/tuning.py says which values
may change and within which ranges); the feel table scores it by the sum of its rows' shortfalls
on a few seeds. The search is a seeded (1+1) evolution strategy: from the best so far it changes
one to three random parameters by a Gaussian step and keeps the change when the score improves;
the step grows after a success and shrinks after a failure, so that about one try in five
succeeds. Everything it plays is logged, one JSON line per candidate.

    tools/feel_search.py --try gravity=30 feet.friction=3 --seeds 1-8
    tools/feel_search.py --search --seed 7 --budget 200 --seeds 1-8 --out /tmp/search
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

# The search leaves the scripted players out: they are reported, not tuned for.
SEARCH_GROUPS = ("walk", "walk-track", "walk-tear", "idle", "punch", "bots", "bots-tear")
# Round length is the hardest target and the one a player notices first.
WEIGHTS = {("bot vs bot", "round length"): 2.0}


def score(rows: list[Row]) -> float:
    return sum(r.shortfall * WEIGHTS.get((r.section, r.figure), 1.0) for r in rows)


class Evaluator:
    def __init__(self, game: Path, seeds: list[int], groups: tuple[str, ...], jobs: int, out: Path):
        self.game, self.seeds, self.groups, self.jobs, self.out = game, seeds, groups, jobs, out
        self.count = 0
        out.mkdir(parents=True, exist_ok=True)
        self.log = (out / "candidates.jsonl").open("a")

    def __call__(self, data: tuning.Data, values: dict[str, float]) -> tuple[float, list[Row]]:
        self.count += 1
        character, arena = tuning.write(data, self.out, "candidate")
        outcomes = play(Setup(self.game, character, arena), plan_runs(self.seeds, self.groups), self.jobs, progress=False)
        rows = feel_rows(outcomes)
        failed = sum(1 for o in outcomes if o.error)
        total = score(rows) + failed  # a candidate the game cannot play is no candidate
        self.log.write(json.dumps({"n": self.count, "score": total, "failed_runs": failed, "values": values,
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
           out: Path) -> tuple[dict[str, float], float]:
    parameters = [tuning.BY_NAME[n] for n in names]
    best = {p.name: p.clamp(p.get(start)) for p in parameters}
    best_score, _ = evaluate(tuning.candidate(best, start), best)
    print(f"start: score {best_score:.3f}", file=sys.stderr, flush=True)
    spread = 0.15  # of each parameter's unit range
    for step in range(1, budget):
        changed = rng.sample(parameters, k=min(len(parameters), rng.randint(1, 3)))
        trial = dict(best)
        for p in changed:
            trial[p.name] = p.from_unit(p.to_unit(best[p.name]) + rng.gauss(0, spread))
        trial_score, _ = evaluate(tuning.candidate(trial, start), trial)
        kept = trial_score < best_score
        spread = min(0.4, spread * 1.2) if kept else max(0.02, spread * 0.95)  # the one-fifth rule
        if kept:
            best, best_score = trial, trial_score
            tuning.write(tuning.candidate(best, start), out, "best")
            (out / "best.values.json").write_text(json.dumps(best, indent=1) + "\n")
        print(f"{step}: {trial_score:.3f} {'kept' if kept else '    '} best {best_score:.3f} step {spread:.3f} "
              f"({', '.join(f'{p.name}={trial[p.name]:.4g}' for p in changed)})", file=sys.stderr, flush=True)
    return best, best_score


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
    parser.add_argument("--seeds", type=seed_list, default=seed_list("1-8"), help="seeds each candidate plays (default 1-8)")
    parser.add_argument("--groups", default=",".join(SEARCH_GROUPS), help="groups of runs each candidate plays")
    parser.add_argument("--params", help="comma-separated parameters to search (default: all)")
    parser.add_argument("--budget", type=int, default=150, help="candidates to play in a search (default 150)")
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
    evaluate = Evaluator(args.game, args.seeds, groups, args.jobs, args.out)
    if args.search:
        names = args.params.split(",") if args.params else list(tuning.BY_NAME)
        began = time.time()
        best, best_score = search(evaluate, start, names, args.budget, random.Random(args.seed), args.out)
        print(json.dumps(best, indent=1))
        print(f"feel_search: best score {best_score:.3f} after {evaluate.count} candidates in "
              f"{(time.time() - began) / 60:.1f} min; files in {args.out}", file=sys.stderr)
        return 0
    values = parse_assignments(args.assignments)
    total, rows = evaluate(tuning.candidate(values, start), values)
    tuning.write(tuning.candidate(values, start), args.out, "tried")
    print(markdown(rows, f"{' '.join(args.assignments) or 'the start'}: score {total:.3f}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
