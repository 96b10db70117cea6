#!/usr/bin/env python3
"""Converts one of our map files (.zmm) to a Tiled map (TMX) for comparing picture speed with
Tiled's tmxrasterizer: three tile layers of 240 x 60 (background, foreground, hidden) with
16 x 16 tiles from the decoded tileset image.

usage: map_to_tmx.py MAP.zmm TILESET.png OUT.tmx [--dense]
--dense fills every cell of all three layers with tiles first (a fixed pseudo-random pick),
and writes that map file beside OUT.tmx as OUT.zmm, so both programs draw the same level.
"""
import random
import sys

WIDTH, HEIGHT, RECORDS = 240, 60, 15158


def main():
    source, tileset, out = sys.argv[1:4]
    data = bytearray(open(source, 'rb').read())
    cells = 4 + RECORDS
    if '--dense' in sys.argv:
        pick = random.Random(7)
        for i in range(WIDTH * HEIGHT):
            for layer in range(3):
                data[cells + 6 * i + layer] = pick.randrange(200)
        open(out[:-4] + '.zmm', 'wb').write(data)
    layers = []
    for layer, name in enumerate(('Background', 'Foreground', 'Hidden')):
        rows = []
        for y in range(HEIGHT):
            row = []
            for x in range(WIDTH):
                tile = data[cells + 6 * (x * HEIGHT + y) + layer]
                row.append('0' if tile == 255 else str(tile + 1))
            rows.append(','.join(row))
        layers.append(
            f' <layer id="{layer + 1}" name="{name}" width="{WIDTH}" height="{HEIGHT}">\n'
            f'  <data encoding="csv">\n' + ',\n'.join(rows) + '\n  </data>\n </layer>\n')
    with open(out, 'w') as tmx:
        tmx.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  f'<map version="1.8" orientation="orthogonal" renderorder="right-down" '
                  f'width="{WIDTH}" height="{HEIGHT}" tilewidth="16" tileheight="16" '
                  f'infinite="0" nextlayerid="4" nextobjectid="1">\n'
                  f' <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" '
                  f'tilecount="250" columns="20">\n'
                  f'  <image source="{tileset}" width="320" height="200"/>\n'
                  f' </tileset>\n' + ''.join(layers) + '</map>\n')


main()
