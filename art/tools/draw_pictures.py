#!/usr/bin/env python3
"""Draws stream/logo.ans and stream/board.ans.

Both pictures are drawn by hand, cell by cell: each letter is a map whose characters name
their glyph and colour through a legend at the top of logo.py and board.py, so a letter is
edited by editing its picture, and no shade is computed. The logo's maps go by half rows
(two lines make a cell, a DFh or DCh where they differ); the board's go by cells above its
cut and by cells with half blocks below it. The light falls from the upper left in both.

    python3 art/tools/draw_pictures.py          # rewrites both pictures in stream/
    python3 art/tools/draw_pictures.py --check  # exits 1 if a picture is not what it draws
"""

import os
import sys

sys.dont_write_bytecode = True  # leave no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ansi_canvas import ansi_file
import logo
import board


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: draw_pictures.py [--check]")
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    stale = []
    for name, canvas, title in (("logo.ans", logo.draw(), "Kiln"),
                                ("board.ans", board.draw(), "Cinder BBS")):
        data = ansi_file(canvas, title, "Kiln", "QeX", "19940611")
        path = os.path.join(root, "stream", name)
        if check:
            with open(path, "rb") as f:
                if f.read() != data:
                    stale.append(path)
            continue
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        print("%s: %d cells, %d bytes" % (path, len(canvas.cells), len(data)))
    for path in stale:
        print("%s: not what art/tools/draw_pictures.py draws; run it, or change the script "
              "rather than the file" % path, file=sys.stderr)
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
