#!/usr/bin/env python3
"""Answers one searching game as many hosts at once, to look at a long list of hosts
(docs/screenshots/menu-network-many.png). Each host answers from an address of its own on
loopback (127.0.0.2, 127.0.0.3, ...) straight to the game's search socket, once a second, so no
other game on the machine hears of them. Joining one of them goes nowhere: nobody plays there.

    tests/lan/forged_hosts.py SEARCH_PORT [--count 16] [--seconds 60]

SEARCH_PORT is the UDP port the searching game sends from: `ss -uanp | grep "pid=PID,"`.
"""
import argparse
import socket
import struct
import time

MAGIC, VERSION, ANSWER = 0x44534752, 1, 2  # "RGSD", discovery format 1, an answer
NAMES = ["living-room-pc", "anna-laptop", "den", "garage-rig", "kitchen-tablet", "studio", "attic", "office",
         "sofa-box", "mini-pc", "old-laptop", "spare-room", "porch", "workshop", "guest-pc", "basement"]


def answer(server_id, game_port, name):
    text = name.encode()
    return struct.pack("<IBBQHH", MAGIC, VERSION, ANSWER, server_id, game_port, len(text) + 1) + text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("search_port", type=int)
    parser.add_argument("--count", type=int, default=16)
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    hosts = []
    for i in range(args.count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind((f"127.0.0.{i + 2}", 0))
        hosts.append((sock, answer(1000 + i, 7777, NAMES[i % len(NAMES)])))
    end = time.monotonic() + args.seconds
    while time.monotonic() < end:
        for sock, datagram in hosts:
            sock.sendto(datagram, ("127.0.0.1", args.search_port))
        time.sleep(1)


if __name__ == "__main__":
    main()
