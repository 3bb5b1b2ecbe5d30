"""Summaries of a figure over many runs, and the test for a bias between the two sides."""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Sequence


@dataclass(frozen=True)
class Spread:
    """Median, quartiles and extremes of a figure over runs."""

    median: float
    lower_quartile: float
    upper_quartile: float
    minimum: float
    maximum: float
    count: int

    @staticmethod
    def of(values: Sequence[float]) -> Spread | None:
        if not values:
            return None
        ordered = sorted(values)
        return Spread(
            median=quantile(ordered, 0.5),
            lower_quartile=quantile(ordered, 0.25),
            upper_quartile=quantile(ordered, 0.75),
            minimum=ordered[0],
            maximum=ordered[-1],
            count=len(ordered),
        )


def quantile(ordered: Sequence[float], q: float) -> float:
    """The q-quantile of sorted values, interpolated between the two nearest ranks."""
    if not ordered:
        raise ValueError("no values")
    position = q * (len(ordered) - 1)
    below = math.floor(position)
    above = min(below + 1, len(ordered) - 1)
    return ordered[below] + (ordered[above] - ordered[below]) * (position - below)


def binomial_two_sided_p(successes: int, trials: int) -> float:
    """Exact two-sided p of `successes` in `trials` under a fair coin: the chance of an outcome
    no more likely than the one seen."""
    if trials == 0:
        return 1.0
    probabilities = [math.comb(trials, k) / 2**trials for k in range(trials + 1)]
    seen = probabilities[successes]
    # A little slack so outcomes equally likely by symmetry count whatever the rounding.
    return min(1.0, sum(p for p in probabilities if p <= seen * (1 + 1e-9)))
