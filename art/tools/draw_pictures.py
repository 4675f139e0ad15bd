#!/usr/bin/env python3
"""Draws stream/logo.ans and stream/board.ans.

Letters are shapes on a grid of half cells: a cell is one column wide and two half rows tall,
and its glyph can split it top from bottom (DFh, DCh) or left from right (DDh, DEh). Each half
cell gets a role: a letter pixel with a light level (one light source, top left), the letter's
black outline, the band or board behind, or nothing. Each cell then takes the glyph and
attribute that show its four quarters best within the colours its row allows.

    python3 art/tools/draw_pictures.py        # rewrites both pictures in stream/
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansi_canvas import ansi_file
import logo
import board


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for name, canvas, title in (("logo.ans", logo.draw(), "Kiln"),
                                ("board.ans", board.draw(), "Cinder BBS")):
        data = ansi_file(canvas, title, "Kiln", "QeX", "19940611")
        path = os.path.join(root, "stream", name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        print("%s: %d cells, %d bytes" % (path, len(canvas.cells), len(data)))


if __name__ == "__main__":
    main()
