"""The Cinder BBS board screen: "CINDER" in chrome letters eight rows high, cyan above a
horizon and white below it, then the board's facts, its motto and the producer line.

The letters' upper part (rows 4-6) is drawn in whole cells of the B0h-B1h shades in dark grey
on cyan: solid faces in the brightest shade that reflect a sky. Row 7 is the horizon: a cyan
upper half block from edge to edge, unbroken under and between the letters; its lower half is
the black line the chrome is cut by. The lower part (rows 8-11) is drawn in half rows and half
columns: white blocks and half blocks, greying at the foot to white-on-light-grey shades, with
a light grey shade thrown one column right of each stroke. In both parts the light falls from
the left, so the right-hand cell of every stroke is a step darker.
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, LIGHT, MEDIUM, DARK, DOT, RULE

# Each letter: its upper part as three lines of cells (rows 4-6) and its lower part as eight lines of half rows (rows 8-11, top half
# first) with two characters a column, so a stroke can end half way across a cell. X is the
# letter, . is black. Stems are three columns wide; bars one row high above the horizon and
# one and a half below it, so both halves carry each letter's shape: the C's terminals, the
# I's serifs, the N's diagonal, the D's two rounded corners, the E's middle bar on the horizon,
# the R's bowl closed above the horizon and its leg leaving the bowl's foot; the C's
# lower terminal curling up on its open right side, unlike the D's bevelled right side.
LETTERS = {
    "C": ([
        ".XXXXXXXXX",
        "XXX....XXX",
        "XXX.......",
    ], [
        "XXXXXX..............",
        "XXXXXX..............",
        "XXXXXX..........XXX.",
        "XXXXXX.........XXXXX",
        "XXXXXX........XXXXXX",
        ".XXXXXXXXXXXXXXXXXXX",
        "..XXXXXXXXXXXXXXXXX.",
        "....XXXXXXXXXXXXXX..",
    ]),
    "I": ([
        "XXXXXXX",
        "..XXX..",
        "..XXX..",
    ], [
        "....XXXXXX....",
        "....XXXXXX....",
        "....XXXXXX....",
        "....XXXXXX....",
        "....XXXXXX....",
        "....XXXXXX....",
        "XXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXX",
    ]),
    "N": ([
        "XXXX......XXX",
        "XXXXX.....XXX",
        "XXXXXX....XXX",
    ], [
        "XXXXXX...XXXXXX.....XXXXXX",
        "XXXXXX....XXXXXX....XXXXXX",
        "XXXXXX.....XXXXXX...XXXXXX",
        "XXXXXX......XXXXXX..XXXXXX",
        "XXXXXX.......XXXXXX.XXXXXX",
        "XXXXXX........XXXXXXXXXXXX",
        "XXXXXX.........XXXXXXXXXXX",
        "XXXXXX..........XXXXXXXXXX",
    ]),
    "D": ([
        "XXXXXXXXXX..",
        "XXX....XXXX.",
        "XXX......XXX",
    ], [
        "XXXXXX............XXXXXX",
        "XXXXXX............XXXXXX",
        "XXXXXX............XXXXXX",
        "XXXXXX...........XXXXXX.",
        "XXXXXX..........XXXXXX..",
        "XXXXXXXXXXXXXXXXXXXXX...",
        "XXXXXXXXXXXXXXXXXXXX....",
        "XXXXXXXXXXXXXXXXXX......",
    ]),
    "E": ([
        "XXXXXXXXXX",
        "XXX.......",
        "XXX.......",
    ], [
        "XXXXXXXXXXXXXXXX....",
        "XXXXXXXXXXXXXXXX....",
        "XXXXXX..............",
        "XXXXXX..............",
        "XXXXXX..............",
        "XXXXXX..............",
        "XXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXX",
    ]),
    "R": ([
        "XXXXXXXXXX..",
        "XXX.....XXX.",
        "XXXXXXXXXX..",
    ], [
        "XXXXXX.......XXXXXX.....",
        "XXXXXX........XXXXXX....",
        "XXXXXX.........XXXXXX...",
        "XXXXXX..........XXXXXX..",
        "XXXXXX...........XXXXXX.",
        "XXXXXX............XXXXXX",
        "XXXXXX............XXXXXX",
        "XXXXXX............XXXXXX",
    ]),
}
WORD = "CINDER"
GAP = 2  # columns between letters

# The shades by darkness, lightest first: in dark grey on cyan (38h) B0h shows the most cyan;
# in white on light grey (7Fh) a white block is the brightest and B0h the most grey.
UPPER_RAMP = [LIGHT, MEDIUM, DARK]
LOWER_RAMP = [(FULL, 0x0F), (DARK, 0x7F), (MEDIUM, 0x7F), (LIGHT, 0x7F)]


def letter_cells():
    """The letters' pixels: upper {(row, col)} in rows 4-6, lower {(half row 0-7, half
    column)} in rows 8-11 (half column 2c is the left of column c), the word centred."""
    width = sum(len(LETTERS[ch][0][0]) for ch in WORD) + GAP * (len(WORD) - 1)
    col = 1 + (80 - width) // 2
    upper, lower = set(), set()
    for ch in WORD:
        top, bottom = LETTERS[ch]
        assert all(len(s) == len(top[0]) for s in top)
        assert all(len(s) == 2 * len(top[0]) for s in bottom)
        for r, s in enumerate(top):
            upper |= {(4 + r, col + i) for i, x in enumerate(s) if x == "X"}
        for h, s in enumerate(bottom):
            lower |= {(h, 2 * col + i) for i, x in enumerate(s) if x == "X"}
        col += len(top[0]) + GAP
    return upper, lower


def lower_cell(lower, row, col):
    """The glyph and attribute of one cell of rows 8-11, from its four quarters, or None."""
    h, x = 2 * (row - 8), 2 * col
    tl, tr, bl, br = ((h, x) in lower, (h, x + 1) in lower, (h + 1, x) in lower,
                      (h + 1, x + 1) in lower)
    count = tl + tr + bl + br
    if count >= 3:
        # a face cell: white, greying at the foot, a step darker where the stroke ends on its right
        level = (0, 0, 0, 1)[row - 8]
        right = 2 * col + 2
        if not all((hh, xx) in lower for hh in (h, h + 1) for xx in (right, right + 1)):
            level += 1
        return LOWER_RAMP[level]
    if count == 2:
        for glyph, on in ((UPPER, tl and tr), (LOWER, bl and br), (LEFT, tl and bl),
                          (RIGHT, tr and br)):
            if on:
                return glyph, 0x0F
    return None  # a lone quarter, or two across a corner: left black


def shadow_of(lower):
    """The letters' lower part thrown one column right and half a row down: the side the
    light does not reach."""
    return {(h + 1, x + 2) for h, x in lower} | {(h, x + 2) for h, x in lower}


def shadow_cell(shadow, lower, row, col):
    """A cell clear of the letters that the shadow covers at least half of. Blocks on these
    rows are white, so a shadow is a whole cell of the darkest shade, light grey."""
    h, x = 2 * (row - 8), 2 * col
    quarters = [(hh, xx) for hh in (h, h + 1) for xx in (x, x + 1)]
    if any(q in lower for q in quarters):
        return False
    return sum(q in shadow for q in quarters) >= 2


def draw_name(canvas):
    upper, lower = letter_cells()
    for row, col in upper:
        # the brightest shade for the faces, a step darker on each stroke's right edge
        level = 0 if (row, col + 1) in upper else 1
        canvas.put(row, col, UPPER_RAMP[level], 0x38)
    # The horizon runs unbroken from edge to edge: the line the whole word stands on.
    for col in range(1, 81):
        canvas.put(7, col, UPPER, 0x03)
    shadow = shadow_of(lower)
    for row in range(8, 12):
        for col in range(1, 81):
            cell = lower_cell(lower, row, col)
            if cell:
                canvas.put(row, col, *cell)
            elif shadow_cell(shadow, lower, row, col):
                canvas.put(row, col, LIGHT, 0x7F)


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
    # Dual Standard meant HST and V.32bis in one box; 16.8k HST is what a 1994 board ran.
    centred(canvas, 15, ["4 Nodes", "USR Dual Standard 16.8k", "3.2 Gigs On-Line", "Est. 1991"])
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
