#!/usr/bin/env python3
"""Check a game against house rules the level check does not know:
no message placed without text, and no switch group with switches but no target area.

    python3 house_rules.py GAME_FOLDER
Prints each breach; exits 1 when there is one.
"""
import sys

import zarbo


def breaches(level):
    for message in level.messages:
        if message["position"] is not None and not message["text"].strip():
            x, y = message["position"]
            yield f"message {message['number']} at x {x}, y {y} has no text"
    for group in level.switch_groups:
        if group["switches"] and group["target"] is None:
            yield f"switch group {group['number']} has switches but no target area"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game = zarbo.Game(sys.argv[1])
    found = 0
    for number, name, _ in game.levels:
        for breach in breaches(game.level(number)):
            print(f"{number} ({name}): {breach}")
            found += 1
    print(f"{found} breach{'es' if found != 1 else ''} of the house rules")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
