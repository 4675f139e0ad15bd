"""The Cinder BBS board screen: "CINDER" in chrome letters eight rows high, cyan above a
horizon line and white below it, then the board's facts, its motto and the producer line.

The letters' upper part (rows 4-6) is drawn in whole cells of the B0h-B2h shades in dark grey
on cyan; row 7 is the horizon, a cyan upper half block under the letters that runs on to the
screen's edges; the lower part (rows 8-11) is drawn in half rows, white half blocks at the
edges and the shades in white on light grey inside. The light falls from the top left, and
each stroke shows one column of its side to the right.
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LIGHT, MEDIUM, DARK, DOT, RULE

# Each letter: its upper part as three lines of cells (rows 4-6), its lower part as eight lines
# of half rows (rows 8-11, top half first). X is the letter, . is black. The stems on the
# left are four columns wide and the strokes on the right three, as a brush would leave them.
LETTERS = {
    "C": ([
        ".XXXXXXXXXX.",
        "XXXXX....XXX",
        "XXXX........",
    ], [
        "XXXX........",
        "XXXX........",
        "XXXX........",
        "XXXX.....XXX",
        "XXXX.....XXX",
        "XXXXX...XXXX",
        "XXXXXXXXXXX.",
        ".XXXXXXXXX..",
    ]),
    "I": ([
        "XXXXXXXXXX",
        "...XXXX...",
        "...XXXX...",
    ], [
        "...XXXX...",
        "...XXXX...",
        "...XXXX...",
        "...XXXX...",
        "...XXXX...",
        "...XXXX...",
        "XXXXXXXXXX",
        "XXXXXXXXXX",
    ]),
    "N": ([
        "XXXXXX...XXX",
        "XXXXXXX..XXX",
        "XXXX.XXX.XXX",
    ], [
        "XXXX.XXX.XXX",
        "XXXX..XXXXXX",
        "XXXX..XXXXXX",
        "XXXX..XXXXXX",
        "XXXX...XXXXX",
        "XXXX...XXXXX",
        "XXXX...XXXXX",
        "XXXX....XXXX",
    ]),
    "D": ([
        "XXXXXXXXXX..",
        "XXXX...XXXX.",
        "XXXX....XXXX",
    ], [
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX...XXXX.",
        "XXXX..XXXXX.",
        "XXXXXXXXXX..",
        "XXXXXXXXX...",
    ]),
    "E": ([
        "XXXXXXXXX",
        "XXXX.....",
        "XXXX.....",
    ], [
        "XXXXXXX..",
        "XXXXXXX..",
        "XXXX.....",
        "XXXX.....",
        "XXXX.....",
        "XXXX.....",
        "XXXXXXXXX",
        "XXXXXXXXX",
    ]),
    "R": ([
        "XXXXXXXXXX..",
        "XXXX....XXX.",
        "XXXX....XXXX",
    ], [
        "XXXXXXXXXXX.",
        "XXXXXXXXXX..",
        "XXXX..XXX...",
        "XXXX...XXX..",
        "XXXX...XXXX.",
        "XXXX....XXX.",
        "XXXX....XXXX",
        "XXXX.....XXX",
    ]),
}
WORD = "CINDER"
GAP = 2  # columns between letters


def letter_cells():
    """The letters' cells: upper {(row, col)} in rows 4-6, lower {(half row 0-7, col)} in rows
    8-11, the word centred with room for the sides."""
    width = sum(len(LETTERS[ch][0][0]) for ch in WORD) + GAP * (len(WORD) - 1) + 1
    col = 1 + (80 - width) // 2
    upper, lower = set(), set()
    for ch in WORD:
        top, bottom = LETTERS[ch]
        for r, line in enumerate(top):
            upper |= {(4 + r, col + i) for i, x in enumerate(line) if x == "X"}
        for h, line in enumerate(bottom):
            lower |= {(h, col + i) for i, x in enumerate(line) if x == "X"}
        col += len(top[0]) + GAP
    return upper, lower


def draw_name(canvas):
    upper, lower = letter_cells()
    # The letters have depth: the face of each stroke, and one column of its side to the right.
    upper_side = {(r, c + 1) for r, c in upper} - upper
    lower_side = {(h, c + 1) for h, c in lower} - lower

    # Upper part, on cyan: the face reflects the sky, dark at the top and lighter towards the
    # horizon, where it meets the white of the lower part; lighter on the edges that face the
    # light (the left), darker where a stroke turns away before its side; the side is in shade.
    for row, col in upper:
        lit_edge = (row, col - 1) not in upper
        turning = (row, col + 1) in upper and (row, col + 2) not in upper
        shade = (6 - row) * 0.7 + (0.6 if turning else 0) - (0.6 if lit_edge else 0)
        glyph = DARK if shade >= 1.3 else MEDIUM if shade >= 0.5 else LIGHT
        canvas.put(row, col, glyph, 0x38)
    for row, col in upper_side:
        canvas.put(row, col, DARK, 0x38)

    # The horizon: a cyan half row under each letter and its side, and out to the screen's
    # edges beyond the word.
    first = min(c for _, c in upper)
    last = max(c for _, c in upper_side)
    for col in range(1, 81):
        if (col < first or col > last or {(6, col), (0, col)} & (upper | upper_side) or
                (0, col) in lower | lower_side):
            canvas.put(7, col, UPPER, 0x03)

    # Lower part, in white, by cells of two half rows: a white face that greys downwards and
    # where a stroke turns away, white half blocks where a cell is half face, a light grey side.
    for row in range(8, 12):
        h = 2 * (row - 8)
        for col in range(1, 81):
            top, bottom = (h, col) in lower, (h + 1, col) in lower
            if top and bottom:
                lit_edge = (h, col - 1) not in lower or h > 0 and (h - 1, col) not in lower
                turning = (h, col + 1) not in lower or h < 6 and (h + 2, col) not in lower
                shade = (row - 8) * 0.5 + (0.6 if turning else 0) - (0.6 if lit_edge else 0)
                glyph, attr = ((FULL, 0x0F) if shade < 0.55 else (DARK, 0x7F) if shade < 1.25
                               else (MEDIUM, 0x7F))
            elif top or bottom:
                glyph, attr = (UPPER if top else LOWER), 0x0F
            elif (h, col) in lower_side and (h + 1, col) in lower_side:
                glyph, attr = LIGHT, 0x7F
            else:
                continue
            canvas.put(row, col, glyph, attr)


def centred(canvas, row, items):
    """Writes items on row, centred, with a white dot between them."""
    text = " \xfa ".join(items)
    col = 1 + (80 - len(text)) // 2
    for i, ch in enumerate(text):
        if ch == "\xfa":
            canvas.put(row, col + i, DOT, 0x0F)
        elif ch != " ":
            canvas.put(row, col + i, ord(ch.encode("cp437")), 0x07)


def draw():
    canvas = Canvas()
    draw_name(canvas)
    centred(canvas, 14, ["QeX World HQ", "AetherNet Hub", "Kiln's ANSi Gallery", "No Ratios"])
    centred(canvas, 15, ["4 Nodes", "USR Dual Standard 28.8k", "3.2 Gigs On-Line", "Est. 1991"])
    centred(canvas, 16, ["(212) 555-0142", "SysOp Ember", "Co-SysOp Flint", "Open 24 Hours"])
    motto = "Fired at midnight. Glazed by dawn. Still hot."
    col = 1 + (80 - len(motto) - 2) // 2
    canvas.put(18, col, ord('"'), 0x0B)
    canvas.text(18, col + 1, motto, 0x03)
    canvas.put(18, col + 1 + len(motto), ord('"'), 0x0B)
    for row in (20, 22):
        for c in range(1, 81):
            canvas.put(row, c, RULE, 0x08)
    canvas.text(21, 26, "Presented by Kiln [QeX '94]", 0x08)
    return canvas
