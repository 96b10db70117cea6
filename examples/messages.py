#!/usr/bin/env python3
"""Every message of a game as text, level by level.

    python3 messages.py GAME_FOLDER
"""
import sys

import zarbo


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game = zarbo.Game(sys.argv[1])
    for number, name, _ in game.levels:
        level = game.level(number)
        for message in level.messages:
            if message["position"] is None:
                continue  # a message slot the level does not use
            x, y = message["position"]
            print(f"Level {number} ({name}), message {message['number']} at x {x}, y {y}:")
            for line in message["text"].split("\n"):
                print(f"    {line}")


if __name__ == "__main__":
    main()
