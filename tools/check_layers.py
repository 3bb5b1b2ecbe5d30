#!/usr/bin/env python3
"""Checks the layering of src/ from its #include lines.

Three rules, each failure printed as "file:line: reason", exit status 1 when any fails:
  1. Layers only include downward: runtime < game < scenes < launch < main.cpp.
  2. Outside the runtime, the only third-party headers are GLM's and fmt's (the runtime's own
     types are GLM vectors and fmt formatting); every other package is the runtime's to use.
  3. No cycle between folders: each directory of src/ is a node, an include from one directory
     into another an edge. The runtime's one known cycle (its application, device, renderer and
     interface, which call each other through the main loop) is listed below; any other cycle,
     or a change to that one, fails.
"""
import argparse
import collections
import os
import re
import sys

LAYERS = {"runtime": 0, "game": 1, "scenes": 2, "launch": 3, "main.cpp": 4}
SHARED_PACKAGES = ("glm/", "fmt/")
KNOWN_CYCLES = [{"runtime/app", "runtime/device", "runtime/render", "runtime/ui"}]
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer(path):
    return LAYERS.get(path.split("/")[0])


def folder(path):
    return os.path.dirname(path) or "."


def is_standard(header):
    # The C++ standard library's headers are the only ones without an extension or a folder.
    return "." not in header and "/" not in header


def includes(src):
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as lines:
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield rel, number, match.group(1) == '"', match.group(2)


def strongly_connected(graph):
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.add(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(component)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def check(src):
    failures = []
    graph = collections.defaultdict(set)
    witness = {}
    for rel, number, quoted, header in includes(src):
        where = f"src/{rel}:{number}"
        own = os.path.exists(os.path.join(src, header))
        if quoted and own:
            if layer(header) is not None and layer(rel) is not None and layer(header) > layer(rel):
                failures.append(f"{where}: {rel.split('/')[0]} includes \"{header}\", a layer above it")
            if folder(header) != folder(rel):
                graph[folder(rel)].add(folder(header))
                graph[folder(header)]
                witness.setdefault((folder(rel), folder(header)), where)
        elif layer(rel) != 0 and not is_standard(header) and not header.startswith(SHARED_PACKAGES):
            failures.append(f"{where}: <{header}> belongs to a package only the runtime may use")
    for cycle in strongly_connected(graph):
        if cycle in KNOWN_CYCLES:
            continue
        loop = shortest_loop(graph, cycle)
        steps = [f"{witness[(a, b)]} ({a} -> {b})" for a, b in zip(loop, loop[1:])]
        failures.append("folders include each other: " + ", ".join(sorted(cycle)) + "\n  " + "\n  ".join(steps))
    return failures


def shortest_loop(graph, cycle):
    """The shortest round trip inside `cycle` from its first folder, as a list of folders."""
    start = min(cycle)
    came_from = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for target in sorted(graph[node] & cycle):
            if target == start:
                path = [node]
                while path[-1] != start:
                    path.append(came_from[path[-1]])
                return path[::-1] + [start]
            if target not in came_from:
                came_from[target] = node
                queue.append(target)
    return [start, start]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("src", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "src"))
    failures = check(os.path.normpath(parser.parse_args().src))
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} layering failure(s)")
        return 1
    print("layers, packages and folders in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
