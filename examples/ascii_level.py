#!/usr/bin/env python3
"""Draw a level from an ASCII picture: one character a cell, one line a row.

    python3 ascii_level.py GAME_FOLDER LEVEL PICTURE.txt
In the editor (Map > Run script...), the picture castle.txt beside this script is drawn on the
open level.

    #  a wall tile on the foreground    .  an empty cell (both layers erased)
    ~  water                            S  the player's start
    r  a ruby     d  a diamond          g  a goblet    c  a crown
Any other character leaves its cell as it is. The picture starts at the top-left corner and
may be smaller than the level (240 x 60).
"""
import os
import sys

import zarbo

BACKGROUND, FOREGROUND = 0, 1
WALL, WATER, EMPTY = 12, 40, 255
ITEMS = {"r": 0, "d": 1, "g": 2, "c": 3}


def draw(level, picture):
    rows = picture.splitlines()
    if len(rows) > 60 or any(len(row) > 240 for row in rows):
        raise ValueError("the picture is larger than a level (240 x 60)")
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell == "#":
                level.set_tile(x, y, FOREGROUND, WALL)
            elif cell == "~":
                level.set_tile(x, y, FOREGROUND, WATER)
            elif cell == ".":
                level.set_tile(x, y, FOREGROUND, EMPTY)
                level.set_tile(x, y, BACKGROUND, EMPTY)
            elif cell == "S":
                level.start = (x, y)
            elif cell in ITEMS:
                level.place_item(x, y, ITEMS[cell])


def main():
    if os.environ.get("ZARBO_LEVEL"):  # run by the editor on its open level
        level = zarbo.editor_level()
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "castle.txt"), encoding="utf-8") as picture:
            draw(level, picture.read())
        level.write()
        return
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    level = zarbo.Game(sys.argv[1]).level(int(sys.argv[2]))
    with open(sys.argv[3], encoding="utf-8") as picture:
        draw(level, picture.read())
    level.save()
    print(f"Drew {sys.argv[3]} into level {sys.argv[2]}")


if __name__ == "__main__":
    main()
