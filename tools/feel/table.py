"""The feel table as markdown for a note and as JSON for scripts."""

from __future__ import annotations

import dataclasses
import json
from typing import Sequence

from feel.figures import Row

VERDICTS = {True: "met", False: "**missed**", None: ""}


def number(value: float) -> str:
    return f"{value:.3g}"


def markdown(rows: Sequence[Row], title: str) -> str:
    lines = [f"### {title}", "",
             "| what | figure | target | median | quartiles | min – max | value | |",
             "|---|---|---|---:|---:|---:|---|---|"]
    section = None
    for row in rows:
        s = row.spread
        columns = [
            row.section if row.section != section else "",
            row.figure,
            row.target,
            number(s.median) if s else "",
            f"{number(s.lower_quartile)} – {number(s.upper_quartile)}" if s else "",
            f"{number(s.minimum)} – {number(s.maximum)}" if s else "",
            row.value,
            VERDICTS[row.met],
        ]
        section = row.section
        lines.append("| " + " | ".join(c.replace("|", "\\|") for c in columns) + " |")
    met = sum(1 for r in rows if r.met)
    targets = sum(1 for r in rows if r.met is not None)
    lines += ["", f"{met} of {targets} targets met."]
    return "\n".join(lines)


def as_json(rows: Sequence[Row], about: dict) -> str:
    return json.dumps({**about, "rows": [dataclasses.asdict(r) for r in rows],
                       "met": sum(1 for r in rows if r.met), "targets": sum(1 for r in rows if r.met is not None),
                       "shortfall": sum(r.shortfall for r in rows)}, indent=1)
