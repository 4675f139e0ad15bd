"""The Cinder BBS board screen: "CINDER" in heavy split letters eight rows high, cyan above
the cut and white below it, then the board's facts, its motto and the producer line.

Every stem is four columns wide and keeps its columns across the cut, so the two halves read
as one letter cut through; the bars that meet the cut (the E's middle arm, the R's bowl) cross
it. The rows fix the halves. Rows 4-6 take only whole cells of the shades in dark grey on cyan
(38h): the face darkens row by row from the top (B0h, B1h, B2h), and the last cell of each
stroke on its row is B2h, a bevel on the side turned from the light. Row 7 is the cut: a cyan
upper half block (03h) under every stroke that crosses it, whose lower half is the thin black
line between the halves. Rows 8-11 are drawn in half rows: the face fades from white (DBh,
0Fh) on row 8 through the shades in white on light grey (7Fh) to B0h on row 11, each stroke's
last cell on its row a step greyer, the same bevel; half blocks (0Fh) only where an edge cuts a
cell on the white rows. The name is centred with a margin on both sides.
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, MEDIUM, DARK, LIGHT, DOT, RULE

# Each letter: its upper half as four lines of cells (rows 4, 5, 6 and the upper half of row
# 7), then its lower half as eight lines of half rows (rows 8-11, upper half first), a
# character a column (or, where a line is twice as long, a character a half column). X is the letter, . nothing. The C's corners are cut on the left, the
# D's on the right, so the two are not an O; the R's bowl closes across the cut and its leg
# starts at the bowl's foot and steps away from it; the N's diagonal runs from the top of its
# left stem to the foot of its right one; the E's middle arm crosses the cut.
LETTERS = {
    "C": ([
        ".XXXXXXXXXX",
        "XXXX....XXX",
        "XXXX.......",
        "XXXX.......",
    ], [
        "XXXX.......",
        "XXXX.......",
        "XXXX.......",
        "XXXX.......",
        "XXXX....XXX",
        "XXXX....XXX",
        "XXXXXXXXXXX",
        "XXXXXXXXXXX",
    ]),
    "I": ([
        "XXXXXXXX",
        "..XXXX..",
        "..XXXX..",
        "..XXXX..",
    ], [
        "..XXXX..",
        "..XXXX..",
        "..XXXX..",
        "..XXXX..",
        "..XXXX..",
        "..XXXX..",
        "XXXXXXXX",
        "XXXXXXXX",
    ]),
    "N": ([
        "XXXXXX...XXXX",
        "XXXXXX...XXXX",
        "XXXX.XX..XXXX",
        "XXXX.XX..XXXX",
    ], [
        "XXXXXXXX..XXXX....XXXXXXXX",
        "XXXXXXXX..XXXX....XXXXXXXX",
        "XXXXXXXX...XXXX...XXXXXXXX",
        "XXXXXXXX...XXXX...XXXXXXXX",
        "XXXXXXXX....XXXX..XXXXXXXX",
        "XXXXXXXX....XXXX..XXXXXXXX",
        "XXXXXXXX......XXXXXXXXXXXX",
        "XXXXXXXX......XXXXXXXXXXXX",
    ]),
    "D": ([
        "XXXXXXXXXX..",
        "XXXX...XXXX.",
        "XXXX....XXXX",
        "XXXX....XXXX",
    ], [
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX...XXXX.",
        "XXXX...XXXX.",
        "XXXXXXXXXX..",
        "XXXXXXXXXX..",
    ]),
    "E": ([
        "XXXXXXXXX",
        "XXXX.....",
        "XXXX.....",
        "XXXXXX...",
    ], [
        "XXXXXX...",
        "XXXXXX...",
        "XXXX.....",
        "XXXX.....",
        "XXXX.....",
        "XXXX.....",
        "XXXXXXXXX",
        "XXXXXXXXX",
    ]),
    "R": ([
        "XXXXXXXXX..",
        "XXXX..XXXX.",
        "XXXX..XXXX.",
        "XXXXXXXXX..",
    ], [
        "XXXXXXXXX..",
        "XXXXXXXXX..",
        "XXXX..XXX..",
        "XXXX..XXX..",
        "XXXX...XXX.",
        "XXXX...XXX.",
        "XXXX....XXX",
        "XXXX....XXX",
    ]),
}
WORD = "CINDER"
GAP = 2  # columns between letters


def letter_pixels():
    """The letters: upper {(row, col)} for rows 4-7 and lower {(half row 0-7, half column)}
    for rows 8-11 (half column 2c is the left of column c), the word centred."""
    width = sum(len(LETTERS[ch][0][0]) for ch in WORD) + GAP * (len(WORD) - 1)
    col = 1 + (80 - width) // 2
    upper, lower = set(), set()
    for ch in WORD:
        top, bottom = LETTERS[ch]
        assert len(top) == 4 and len(bottom) == 8, ch
        assert all(len(s) == len(top[0]) for s in top), ch
        for r, s in enumerate(top):
            upper |= {(4 + r, col + i) for i, x in enumerate(s) if x == "X"}
        for h, s in enumerate(bottom):
            # a line of half columns, or of columns, each then two half columns
            halves = s if len(s) == 2 * len(top[0]) else "".join(x + x for x in s)
            assert len(halves) == 2 * len(top[0]), ch
            lower |= {(h, 2 * col + i) for i, x in enumerate(halves) if x == "X"}
        col += len(top[0]) + GAP
    return upper, lower


# The cyan face by row, lit from above like the white half: brightest on top, so that the
# letters' tops stand out against the black.
UPPER_FACE = {4: LIGHT, 5: MEDIUM, 6: DARK}


def upper_cell(upper, row, col):
    """The glyph and attribute of one cell of rows 4-7."""
    if row == 7:
        return UPPER, 0x03
    # the stroke's last cell on its row is the darkest shade, the bevel turned from the light
    return (DARK if (row, col + 1) not in upper else UPPER_FACE[row]), 0x38


# The white face by row, fading to grey towards the feet; the bevel a step greyer.
LOWER_FACE = {8: FULL, 9: DARK, 10: MEDIUM, 11: LIGHT}
GREYER = {FULL: DARK, DARK: MEDIUM, MEDIUM: LIGHT, LIGHT: LIGHT}


def lower_cell(lower, row, col):
    """The glyph and attribute of one cell of rows 8-11, from its four quarters, or None."""
    h, x = 2 * (row - 8), 2 * col
    tl, tr, bl, br = ((hh, xx) in lower for hh in (h, h + 1) for xx in (x, x + 1))
    if tl + tr + bl + br >= 3:
        face = LOWER_FACE[row]
        if not any((hh, x + 2 + d) in lower for hh in (h, h + 1) for d in (0, 1)):
            face = GREYER[face]  # the stroke's last cell on its row
        return (face, 0x0F) if face == FULL else (face, 0x7F)
    for glyph, on in ((UPPER, tl and tr), (LOWER, bl and br), (LEFT, tl and bl), (RIGHT, tr and br)):
        if on:
            return glyph, 0x0F
    return None  # a lone quarter, or two across a corner: left black


def draw_name(canvas):
    upper, lower = letter_pixels()
    for (row, col) in upper:
        canvas.put(row, col, *upper_cell(upper, row, col))
    for row in range(8, 12):
        for col in range(1, 81):
            cell = lower_cell(lower, row, col)
            if cell:
                canvas.put(row, col, *cell)


# The facts, three rows of four, set as a grid: each column as wide as its widest fact, its facts
# starting at its left edge, the dots between the columns lined up on all three rows.
FACTS = [
    ["QeX World HQ", "AetherNet Hub", "Kiln's Gallery", "No Ratios"],
    ["4 Nodes", "USR DS 16.8k", "3.2 Gigs Online", "Est. 1991"],
    ["(212) 555-0142", "SysOp Ember", "Co-SysOp Flint", "Open 24 Hours"],
]
FACTS_ROW = 14


def draw_facts(canvas):
    widths = [max(len(line[i]) for line in FACTS) for i in range(len(FACTS[0]))]
    total = sum(widths) + 3 * (len(widths) - 1)
    left = 1 + (80 - total) // 2
    for r, line in enumerate(FACTS):
        col = left
        for i, fact in enumerate(line):
            canvas.text(FACTS_ROW + r, col, fact, 0x07)
            col += widths[i]
            if i + 1 < len(line):
                canvas.put(FACTS_ROW + r, col + 1, DOT, 0x0F)
                col += 3


def draw():
    canvas = Canvas()
    draw_name(canvas)
    draw_facts(canvas)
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
