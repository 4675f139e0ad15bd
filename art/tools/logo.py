"""The Kiln logo: "Kiln" in grey metal letters drawn cell by cell (a K whose arm and leg
step from one junction, an i with a dot, an l whose foot turns right, an n with a
rounded shoulder), white on their tops and greying towards their feet, outlined in black
and standing on black across the band, on a tapered blue and red band centred on the
screen; an ember glowing between the l and the n, a flame rising off the n's shoulder, a
floor line and the signature below.

Half row 0 is the top of screen row 9; the band fills rows 10-15 (half rows 2-13).
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, RIGHT, LIGHT, MEDIUM, DARK, DOT
import cells

TOP_ROW = 9
BAND_COLOUR = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}  # the band's rows: blue, red, blue
BAND_COLS = (2, 79)
CENTRE = 40.5  # the band's middle: the screen's; the word (columns 23-51) stands left of it
REACH = 37  # the band's half length, in columns, on its middle rows


# The word, a cell a character, rows 9-15 from column 22. X is a letter cell the light shades,
# # a black cell: the word stands on black across the band, so that no sliver of the band
# shows between its strokes; . what the band or the outline shows; the others are cells
# drawn by hand: letter cells in HAND, the cells around the letters in AROUND. F marks where
# the flame stands. The K has a
# stem three columns wide and an arm and a leg that step a column a row from a junction on
# row 12; the i a dot over a black row; the l a stem whose foot turns right on rows 13-15; the
# n a stem and a shoulder that rounds into its second stem, with a thin shadow on its right.
WORD_LEFT = 22
WORD = [
    ".XXX...XXX#.dd..XXX.......FFFF.",
    ".XXX##XXX#######XXX#######FFFF.",
    ".XXX#XXX####XX##XXX###XXXXXXm..",
    ".XXXXXX#####XX##XXXPEeXX##gXXs.",
    ".XXX###XX2##XX##211hQRXX###XXS.",
    ".XXX####XXX#XX##XXX1X#XX###XXs.",
    "#XXX#####XX#XX##XXXXX#XX###XX##",
]
# Letter cells drawn by hand: half blocks that round a corner, and the cells of the l and the
# K that the stream's first writes fix (2, 1, h).
HAND = {
    "d": (LOWER, 0x0F),  # the i's dot: a white half row, set lower than the l's top
    "m": (LOWER, 0x0F),  # the n's shoulder, rounded: white below, black above
    "g": (UPPER, 0x07),  # the top of the n's counter, rounded on its right
    "2": (MEDIUM, 0x78),
    "1": (LIGHT, 0x78),
    "h": (LOWER, 0x07),  # the top of the l's foot
}
# Cells around the letters drawn by hand. P, Q, R and S are fixed by the stream's first
# writes; the ember glows round the bright red ones.
AROUND = {
    "P": (FULL, 0x0C),   # the bright red band beside the l, unoutlined
    "Q": (RIGHT, 0x0C),  # the foot's outline cut at a slant against the bright red ...
    "R": (UPPER, 0x0C),  # ... and rounding its far corner
    "S": (RIGHT, 0x08),  # the n's shadow: black outline, then a half column of dark grey ...
    "s": (RIGHT, 0x08),  # ... on each of the rows beside its stem
    "E": (FULL, 0x0E),   # the ember's yellow heart
    "e": (FULL, 0x0C),   # and its bright red edge
}
# A letter cell's light by row: white caps, faces greying towards the feet; the left-hand
# cell of a stroke a step darker, turned from the light.
RAMP = [(FULL, 0x0F), (FULL, 0x07), (LIGHT, 0x78), (MEDIUM, 0x78), (DARK, 0x78), (FULL, 0x08)]
FACE = {9: 0, 10: 0, 11: 1, 12: 2, 13: 2, 14: 3, 15: 4}


def word_cells():
    """{(row, col): code} of the word map, without its '.' cells."""
    return {(TOP_ROW + r, WORD_LEFT + i): ch for r, line in enumerate(WORD)
            for i, ch in enumerate(line) if ch != "."}


def is_letter(code):
    return code == "X" or code in HAND


def letter_cell(word, row, col):
    """The glyph and attribute of one letter cell."""
    code = word[(row, col)]
    if code in HAND:
        return HAND[code]
    above = word.get((row - 1, col))
    left = word.get((row, col - 1))
    level = FACE[row]
    if row == TOP_ROW or not (above and is_letter(above)):
        # a cap: white on the letters' tops, a step lighter where a diagonal's upper side
        # catches the light further down
        level = 0 if row <= 11 else max(1, level - 1)
    elif not (left and is_letter(left)):
        level += 1
    return RAMP[level]


# The band's black tips are black blocks on blue (10h); any listed here are written black on
# black (00h) instead. They look the same, but the SGRs they change move the draw's last
# stream line break, which the intro's stream test pins where the draw hands over to the
# erase. The logo as drawn needs none; if a change to it moves the break, toggling tips (a
# small search over them is quickest) moves it back.
BLACK_TIPS = ()

# A flame rising off the n's shoulder and leaning right, in quarters from column 48 by half
# row from the top of row 9: Y yellow, R light red, '.' what lies behind. It is the word's
# last mark on row 9, so it ends in column 51.
FLAME_LEFT = 96
FLAME = ["......RR", "..RRYYRR", "RRYYYYRR", "RRYYYY.."]
FLAME_COLOUR = {"Y": 0x0E, "R": 0x0C}


def flame_pixels():
    return {(FLAME_LEFT + i, p): FLAME_COLOUR[ch] for p, line in enumerate(FLAME)
            for i, ch in enumerate(line) if ch != "."}


def band_base(hx, p):
    """The band's flat colour at a quarter: rows of blue, bright blue, bright red, red, round
    at both ends (a superellipse, so the tips taper in half columns), brighter near the
    middle."""
    x = hx / 2 + 0.25
    off = abs(x - (CENTRE + 0.5))
    t = (p - 7.5) / 7
    if off > REACH * (1 - t ** 4) ** 0.25:
        return 0
    g = (p - 7.5) / 4.5
    bright = abs(g) < 1 and off < (REACH - 2) * (1 - g ** 4) ** 0.25
    if 6 <= p <= 9:
        return 0x0C if bright else 0x04
    return 0x09 if bright else 0x01


# Where the dark blue rim meets the bright blue, the rim's half row next to the seam takes
# the bright blue in every second column: a checker of half blocks that blends the two.
# (A red row's cell shows one colour besides dark red or black, so bright blue and bright
# red cannot share one: that seam stays sharp.) {half row: the half row it borrows from}
BLEND = {3: 4, 12: 11}


def band(hx, p):
    """The band's colour at a quarter, the rim blended into the bright blue."""
    colour = band_base(hx, p)
    if p in BLEND and colour and (hx // 2) % 2 == 0:
        colour = band_base(hx, BLEND[p]) or colour
    return colour


def allowed_in(row):
    """What a cell of this row may hold: the band's rows take the shades only in dark grey on
    light grey, and blocks on the band's colour, on black or in 78h; the rows above and below
    the band stand on black."""
    plain = BAND_COLOUR.get(row)

    def allowed(glyph, attr):
        if glyph in (LIGHT, MEDIUM, DARK):
            return attr == 0x78
        if plain is None:
            return attr >> 4 == 0
        return attr >> 4 in (plain, 0) or attr == 0x78

    return allowed


def draw():
    word = word_cells()
    flame = flame_pixels()

    def letter_at(row, col):
        return (row, col) in word and is_letter(word[(row, col)])

    def quarters(row, col):
        """The band's and the flame's colours at a cell's quarters, with the outline: the
        sides of the cell that touch a letter cell are black."""
        out = []
        for dp in (0, 1):
            for dx in (0, 1):
                hx, p = 2 * col + dx, 2 * (row - TOP_ROW) + dp
                q = flame.get((hx, p))
                if q is None and (row, col) in word:
                    q = 0  # the flame's cells stand on the word's black
                elif q is None:
                    q = band(hx, p) if 2 <= p <= 13 else None
                if q is not None and ((dx == 0 and letter_at(row, col - 1)) or
                                      (dx == 1 and letter_at(row, col + 1)) or
                                      (dp == 0 and letter_at(row - 1, col)) or
                                      (dp == 1 and letter_at(row + 1, col))):
                    q = 0
                out.append(q)
        return out

    canvas = Canvas()
    for row in range(TOP_ROW, TOP_ROW + 7):
        plain = BAND_COLOUR.get(row)
        cols = range(BAND_COLS[0], BAND_COLS[1] + 1) if plain else range(1, 81)
        for col in cols:
            code = word.get((row, col))
            if code == "#":
                if plain is not None:
                    canvas.put(row, col, FULL, plain << 4)
                continue
            if code in AROUND:
                canvas.put(row, col, *AROUND[code])
                continue
            if code is not None and is_letter(code):
                canvas.put(row, col, *letter_cell(word, row, col))
                continue
            qs = quarters(row, col)
            if plain is None:
                if all(q in (None, 0) for q in qs):
                    continue  # off the band, black is no cell at all
                qs = [0 if q is None else q for q in qs]
            canvas.put(row, col, *cells.choose(qs, allowed_in(row), plain))

    for row, col in BLACK_TIPS:
        canvas.put(row, col, FULL, 0x00)

    # The floor line under the word, thrown to the right by the light.
    for col in range(28, 51):
        canvas.put(16, col, UPPER, 0x07)
    # The signature.
    col = canvas.text(17, 32, "Kiln ", 0x08)
    canvas.put(17, col, DOT, 0x08)
    canvas.text(17, col + 1, " [QeX]", 0x08)
    return canvas
