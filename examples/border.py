#!/usr/bin/env python3
"""Put a border of wall tiles around levels.

From the command line, every level of a game:
    python3 border.py GAME_FOLDER TILE
In the editor (Map > Run script...), the level that is open:
    the border is painted with the tile 12 on the foreground.
"""
import os
import sys

import zarbo

FOREGROUND = 1


def put_border(level, tile):
    """Paints the outermost rows and columns of the level; four undo steps."""
    level.paint(0, 0, 240, 1, FOREGROUND, tile)
    level.paint(0, 59, 240, 1, FOREGROUND, tile)
    level.paint(0, 0, 1, 60, FOREGROUND, tile)
    level.paint(239, 0, 1, 60, FOREGROUND, tile)


def main():
    if os.environ.get("ZARBO_LEVEL"):  # run by the editor on its open level
        level = zarbo.editor_level()
        put_border(level, 12)
        level.write()
        print("Border painted with tile 12")
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game = zarbo.Game(sys.argv[1])
    tile = int(sys.argv[2])
    for number, name, _ in game.levels:
        level = game.level(number)
        put_border(level, tile)
        level.save()
        print(f"{number} {name}: border painted")


if __name__ == "__main__":
    main()
