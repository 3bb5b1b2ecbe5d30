"""The feel table's arithmetic: spreads, the side-bias test, seeds, and figures from small
made-up reports."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from feel import figures  # noqa: E402
from feel.runs import Outcome, Run, plan_runs  # noqa: E402
from feel.stats import Spread, binomial_two_sided_p, quantile  # noqa: E402
from feel_table import seed_list  # noqa: E402


class Stats(unittest.TestCase):
    def test_quantiles_interpolate_between_ranks(self):
        self.assertEqual(quantile([1, 2, 3, 4], 0.5), 2.5)
        self.assertEqual(quantile([1, 2, 3, 4, 5], 0.25), 2)
        self.assertEqual(quantile([7], 0.75), 7)
        spread = Spread.of([5, 1, 3])
        self.assertEqual((spread.minimum, spread.median, spread.maximum, spread.count), (1, 3, 5, 3))
        self.assertIsNone(Spread.of([]))

    def test_binomial_p_is_two_sided_and_exact(self):
        cases = [(5, 10, 1.0), (2, 10, 112 / 1024), (8, 10, 112 / 1024), (0, 10, 2 / 1024), (0, 0, 1.0),
                 (25, 50, 1.0)]
        for successes, trials, p in cases:
            with self.subTest(successes=successes, trials=trials):
                self.assertAlmostEqual(binomial_two_sided_p(successes, trials), p, places=9)

    def test_seed_lists(self):
        self.assertEqual(seed_list("1-3,7"), [1, 2, 3, 7])
        for bad in ("0-3", "5-2", "x"):
            with self.subTest(bad=bad), self.assertRaises(Exception):
                seed_list(bad)


def walker(speed: float, seconds: float = 2.3, step: float = 0.05, slide: float = 0.0) -> dict:
    """A run in which Red's hips move toward Blue at `speed` m/s, its feet sliding `slide` m/s."""
    samples = [[k * step, -2.2 + speed * k * step, 1.5, 0, 5, 0.4, slide * step, step, 100, 1]
               for k in range(int(seconds / step) + 1)]
    standing = [[k * step, 2.2, 1.5, 0, 5, 0.4, 0, 2 * step, 100, 0] for k in range(len(samples))]
    fighter = {"failed": False, "cause": None, "severed": [], "standing_height": 1.55, "advance": speed * seconds}
    return {"fighters": [dict(fighter, name="Red", track=samples), dict(fighter, name="Blue", track=standing)]}


def outcome(group: str, report: dict, seed: int = 1, variant: str = "") -> Outcome:
    return Outcome(Run(group, variant, seed, ()), lines=[report])


class Figures(unittest.TestCase):
    def test_a_steady_walk_settles_at_its_speed_and_a_fast_one_misses(self):
        rows = figures.walk_rows([outcome("walk-track", walker(1.2)), outcome("walk-track", walker(2.5), seed=2)])
        slowest, fastest = rows[0], rows[1]
        self.assertAlmostEqual(slowest.spread.minimum, 1.2, places=3)
        self.assertTrue(slowest.met)
        self.assertFalse(fastest.met)
        self.assertEqual(fastest.value, "1/2 runs")
        self.assertGreater(fastest.shortfall, 0)

    def test_feet_slide_is_read_against_the_hips_speed(self):
        held, skating = figures.feet_rows([outcome("walk-track", walker(1.0, slide=0.1))])[0], \
            figures.feet_rows([outcome("walk-track", walker(1.0, slide=0.5))])[0]
        self.assertAlmostEqual(held.spread.median, 0.1, places=3)
        self.assertTrue(held.met)
        self.assertFalse(skating.met)

    def test_only_high_falls_on_the_opponent_count_against_standing(self):
        def fell(height: float, cause: str = "on-opponent") -> dict:
            return {"name": "Red", "failed": True, "cause": cause, "fall_hips_height": height, "standing_height": 1.6}

        high, low, other = fell(1.3), fell(0.5), fell(1.5, "health")
        row = figures.standing_rows([outcome("bots", {"fighters": [high, low]}), outcome("bots", {"fighters": [other]})])[0]
        self.assertEqual(row.value, "1 of 2")
        self.assertFalse(row.met)

    def test_every_group_plans_one_run_per_seed_and_variant(self):
        runs = plan_runs([1, 2], ["walk-tear", "players"])
        self.assertEqual(len(runs), 2 * (2 + len(figures.PLAYERS)))
        some = plan_runs([3], ["players:do nothing|hold both"])
        self.assertEqual([r.variant for r in some], ["do nothing", "hold both"])
        for unknown in ("dance", "players:dance"):
            with self.subTest(unknown=unknown), self.assertRaises(ValueError):
                plan_runs([1], [unknown])


if __name__ == "__main__":
    unittest.main()
