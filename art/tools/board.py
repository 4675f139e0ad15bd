"""The Cinder BBS board screen: "CINDER" in heavy split letters eight rows high, cyan above
the cut and white below it, then the board's facts, its motto and the producer line.

The rows fix the two halves. Rows 4-6 take only whole cells of the shades in dark grey on cyan
(38h), so the upper half is drawn cell by cell: faces in B0h, the most cyan the shades show,
B2h on each letter's right-hand edge, and B1h where a letter's edge cuts a cell in half (its
rounded corners). Row 7 is the cut: a cyan upper half block (03h) under every stroke that
crosses it, whose lower half is the thin black line between the halves. Rows 8-11 are drawn
in half rows and half columns: white blocks and half blocks for the faces and their edges,
white on light grey where the light turns away: B1h on each stroke's right-hand cell and on
the feet along row 11, B0h at a foot's far corner, B2h where an edge cuts a corner off a cell.
The light falls from the top left in both halves, and the letters fill the width from column
1 to column 80.
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, LIGHT, MEDIUM, DARK, DOT, RULE

# Each letter: its upper half as four lines of cells (rows 4, 5, 6, and the upper half of row
# 7), then its lower half as eight lines of half rows (rows 8-11, upper half first) with two
# characters a column. X is the letter, + a cell its edge cuts in half, . nothing. Stems are
# four columns wide, bars one row high, diagonals steps of whole cells. What tells the letters
# apart stays clear of the cut: the C's terminals hook down on row 5 and up on rows 9-10,
# leaving its right side open across the cut; the D's right side runs unbroken and rounds into
# its foot; the I has slab serifs; the N's diagonal steps a column a row from stem to stem; the
# E's middle arm stands half a row below the cut; the R's bowl closes across the cut and its
# leg steps away from the bowl's foot, clear of the stem, so that it cannot read as a K.
LETTERS = {
    "C": ([
        ".+XXXXXXXXX.",
        "+XXX....XXXX",
        "XXXX........",
        "XXXX........",
    ], [
        "XXXXXXXX................",
        "XXXXXXXX................",
        "XXXXXXXX................",
        "XXXXXXXX........XXXXXXX.",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        ".XXXXXXXXXXXXXXXXXXXXXXX",
        "...XXXXXXXXXXXXXXXXXXX..",
    ]),
    "I": ([
        "XXXXXX",
        ".XXXX.",
        ".XXXX.",
        ".XXXX.",
    ], [
        "..XXXXXXXX..",
        "..XXXXXXXX..",
        "..XXXXXXXX..",
        "..XXXXXXXX..",
        "..XXXXXXXX..",
        "..XXXXXXXX..",
        "XXXXXXXXXXXX",
        "XXXXXXXXXXXX",
    ]),
    "N": ([
        "XXXXXX.......XXXX",
        "XXXX.XX......XXXX",
        "XXXX..XX.....XXXX",
        "XXXX...XX....XXXX",
    ], [
        "XXXXXXXX........XXXX......XXXXXXXX",
        "XXXXXXXX........XXXX......XXXXXXXX",
        "XXXXXXXX..........XXXX....XXXXXXXX",
        "XXXXXXXX..........XXXX....XXXXXXXX",
        "XXXXXXXX............XXXX..XXXXXXXX",
        "XXXXXXXX............XXXX..XXXXXXXX",
        "XXXXXXXX..............XXXXXXXXXXXX",
        "XXXXXXXX..............XXXXXXXXXXXX",
    ]),
    "D": ([
        "XXXXXXXXXX+.",
        "XXXX....XXX+",
        "XXXX....XXXX",
        "XXXX....XXXX",
    ], [
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXX........XXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXXXXX.",
    ]),
    "E": ([
        "XXXXXXXXXX",
        "XXXX......",
        "XXXX......",
        "XXXX......",
    ], [
        "XXXXXXXX............",
        "XXXXXXXXXXXXXX......",
        "XXXXXXXXXXXXXX......",
        "XXXXXXXX............",
        "XXXXXXXX............",
        "XXXXXXXX............",
        "XXXXXXXXXXXXXXXXXXXX",
        "XXXXXXXXXXXXXXXXXXXX",
    ]),
    "R": ([
        "XXXXXXXXXXX+.",
        "XXXX.....XXX+",
        "XXXX.....XXXX",
        "XXXXXXXXXXXXX",
    ], [
        "XXXXXXXXXXXXXXXXXXXXXXXX..",
        "XXXXXXXXXXXXXXXXXXXXXX....",
        "XXXXXXXX..XXXXXXXX........",
        "XXXXXXXX..XXXXXXXX........",
        "XXXXXXXX....XXXXXXXX......",
        "XXXXXXXX....XXXXXXXX......",
        "XXXXXXXX........XXXXXXXX..",
        "XXXXXXXX........XXXXXXXX..",
    ]),
}
WORD = "CINDER"
GAPS = [2, 2, 2, 2, 2]  # columns between letters


def letter_pixels():
    """The letters: upper {(row, col): mark} for rows 4-7, the cells of upper that end a letter
    on its row (its right-hand edge), and lower {(half row 0-7, half column)} for rows 8-11
    (half column 2c is the left of column c); the word centred."""
    width = sum(len(LETTERS[ch][0][0]) for ch in WORD) + sum(GAPS)
    col = 1 + (80 - width) // 2
    upper, right_edge, lower = {}, set(), set()
    for ch, gap in zip(WORD, GAPS + [0]):
        top, bottom = LETTERS[ch]
        assert len(top) == 4 and len(bottom) == 8, ch
        assert all(len(s) == len(top[0]) for s in top), ch
        assert all(len(s) == 2 * len(top[0]) for s in bottom), ch
        for r, s in enumerate(top):
            upper.update({(4 + r, col + i): x for i, x in enumerate(s) if x != "."})
            right_edge.add((4 + r, col + len(s.rstrip(".")) - 1))
        for h, s in enumerate(bottom):
            lower |= {(h, 2 * col + i) for i, x in enumerate(s) if x == "X"}
        col += len(top[0]) + gap
    return upper, right_edge, lower


def upper_cell(upper, right_edge, row, col):
    """The glyph and attribute of one cell of rows 4-7."""
    if row == 7:
        return UPPER, 0x03
    if upper[(row, col)] == "+":
        return MEDIUM, 0x38  # a cell the letter's edge cuts in half
    # the face in the most cyan shade; the letter's right-hand edge in the darkest
    return (DARK if (row, col) in right_edge else LIGHT), 0x38


def lower_cell(lower, row, col):
    """The glyph and attribute of one cell of rows 8-11, from its four quarters, or None."""
    h, x = 2 * (row - 8), 2 * col
    quarters = [(hh, xx) for hh in (h, h + 1) for xx in (x, x + 1)]
    tl, tr, bl, br = (q in lower for q in quarters)
    count = tl + tr + bl + br
    if count == 4:
        def empty(r, c):
            return not any((hh, 2 * c + d) in lower for hh in (2 * (r - 8), 2 * (r - 8) + 1)
                           for d in (0, 1))
        # a stroke's right-hand cell and its foot turn from the light
        right = empty(row, col + 1) and not empty(row, col - 1)
        if right:
            return (LIGHT if row == 11 else MEDIUM), 0x7F
        if row == 11:
            return MEDIUM, 0x7F
        return FULL, 0x0F
    if count == 3:
        return DARK, 0x7F  # an edge that cuts a corner off the cell, softened
    if count == 2:
        for glyph, on in ((UPPER, tl and tr), (LOWER, bl and br), (LEFT, tl and bl),
                          (RIGHT, tr and br)):
            if on:
                return glyph, 0x0F
    return None  # a lone quarter, or two across a corner: left black


def draw_name(canvas):
    upper, right_edge, lower = letter_pixels()
    for (row, col) in upper:
        canvas.put(row, col, *upper_cell(upper, right_edge, row, col))
    for row in range(8, 12):
        for col in range(1, 81):
            cell = lower_cell(lower, row, col)
            if cell:
                canvas.put(row, col, *cell)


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
