"""The Kiln logo: "Kiln" in grey metal letters on a glowing bar.

The bar runs the band's full width, rows 10-15: a tube of dark blue rims, bright blue with a
light cyan gleam along its top, and a red core. Round the word it glows, a lens of the bright
colours; towards its rounded ends it cools to the dark ones. The word stands on it as one
black block: the gaps between the letters, the K's notches and mouth and the n's counter are
black, and a black outline half a column or half a row wide keeps the letters' outer edges
clear of the bar. Every stroke is three columns wide: the K's stem, and its arm and leg that
step a column a row from one junction; an i whose dot is a half row on row 9, apart from its
stem, which starts with the n's, an l, an n with rounded shoulders. One light falls from
above, in horizontal bands that are the same on every letter: white at the top through light
grey and the three shades to the feet, the letters' flat tops brighter. Below the word, its
shadow as long as row 16 allows, and the signature.

Letters are drawn in quarters (half a column by half a row); cells.py picks the glyph and
attribute that show a cell's four quarters best within what its row allows.
"""

from ansi_canvas import Canvas, UPPER, DOT
import cells

TOP_ROW = 9
BAND_COLOUR = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}  # the rows' backgrounds: blue, red, blue
BAND_COLS = (2, 79)
CENTRE = 40.5  # the bar is centred on the screen
SHADOW_COLS = (28, 50)  # where row 16 may hold the word's shadow

# The word, a character a column, by half row from the top of row 9 (half row 0, empty: the
# letters rise half a row above the bar) to the foot of row 15 (half row 13), from column
# WORD_LEFT. X is the letter, . what the bar shows, k black (the gaps, notches and counters
# inside the word, so that no scrap of the bar shows between its strokes). The K's arm and leg
# are three columns wide like the stems and step a column a row from one junction; the i's dot
# is the lower half of row 9; the i and the n stand on the lower half of row 11, the n's
# shoulders rounded off by a half row.
WORD_LEFT = 27
WORD = [
    ".............................",
    "XXXkkkXXX..XXX..XXX..........",
    "XXXkkXXXkkkkkkkkXXX..........",
    "XXXkkXXXkkkkkkkkXXX..........",
    "XXXkXXXkkkkkkkkkXXX..........",
    "XXXkXXXkkkkXXXkkXXXkkkXXXXXX.",
    "XXXXXXkkkkkXXXkkXXXkkXXXXXXXX",
    "XXXXXXkkkkkXXXkkXXXkkXXXXXXXX",
    "XXXkXXXkkkkXXXkkXXXkkXXXkkXXX",
    "XXXkXXXkkkkXXXkkXXXkkXXXkkXXX",
    "XXXkkXXXkkkXXXkkXXXkkXXXkkXXX",
    "XXXkkXXXkkkXXXkkXXXkkXXXkkXXX",
    "XXXkkkXXXkkXXXkkXXXkkXXXkkXXX",
    "XXXkkkXXXkkXXXkkXXXkkXXXkkXXX",
]

# The light falls from above, in horizontal bands: by half row, the index into cells.RAMP
# (white, light grey, the three shades in 78h, dark grey), white at the top darkening to the
# feet; a letter's flat top (a cell whose top and whose neighbours' tops face up, on the rows
# where the letters begin) two steps brighter.
LEVEL = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4]
CAP_UNTIL = 5  # the half rows where the letters' tops catch the light
CAP_GAIN = 2
OUTLINE = [(-1, 0), (1, 0), (0, -1), (0, 1)]


def word_map():
    """{(half column, half row): code} of the word's X and k."""
    out = {}
    for p, line in enumerate(WORD):
        for i, ch in enumerate(line):
            if ch != ".":
                hx = 2 * (WORD_LEFT + i)
                out[(hx, p)] = out[(hx + 1, p)] = ch
    return out


# The bar's colours by half row (from the top of row 9): a tube of dark blue rims, bright blue
# with a light cyan gleam along its top where the light falls, and a red core; near the word
# the tube glows (BRIGHT), towards its rounded ends it cools (DIM).
BRIGHT = {2: 0x01, 3: 0x0B, 4: 0x09, 5: 0x09, 6: 0x04, 7: 0x0C, 8: 0x0C, 9: 0x04,
          10: 0x09, 11: 0x09, 12: 0x01, 13: 0x01}
DIM = {2: 0x01, 3: 0x09, 4: 0x01, 5: 0x01, 6: 0x04, 7: 0x04, 8: 0x04, 9: 0x04,
       10: 0x01, 11: 0x01, 12: 0x01, 13: 0x01}
# How far from the word's middle each half row glows, in columns: furthest in the core, so
# that the glow is a lens round the word.
GLOW = {2: 0, 3: 24, 4: 27, 5: 29, 6: 0, 7: 33, 8: 33, 9: 0, 10: 29, 11: 27, 12: 0, 13: 0}
WORD_MIDDLE = 42
RIM = 0.94  # how far out the bar's rounded ends are dark blue


def bar(hx, p):
    """The bar's colour at a quarter, or 0 off its rounded ends."""
    x = hx / 2 + 0.25  # the quarter's middle, in columns
    dx = abs(x - (CENTRE + 0.5)) / ((BAND_COLS[1] - BAND_COLS[0] + 1) / 2)
    dy = abs(p - 7.5) / 6
    s = (dx ** 6 + dy ** 6) ** (1 / 6)
    if s > 1:
        return 0
    if s > RIM and p not in (2, 13):
        return 0x01
    return BRIGHT[p] if abs(x - WORD_MIDDLE) < GLOW[p] else DIM[p]


def allowed_in(row):
    """What a cell of this row may hold: shades only in dark grey on light grey (78h); on the
    bar's rows, blocks on the row's own colour, on black or in 78h; above and below, on black."""
    plain = BAND_COLOUR.get(row)

    def allowed(glyph, attr):
        if glyph in (0xB0, 0xB1, 0xB2):
            return attr == 0x78
        if plain is None:
            return attr >> 4 == 0
        return attr >> 4 in (plain, 0) or attr == 0x78

    return allowed


def draw():
    word = word_map()
    letter = {q for q, ch in word.items() if ch == "X"}

    def light(hx, p):
        row = TOP_ROW + p // 2
        level = LEVEL[p]
        top = 2 * (row - TOP_ROW) - 1  # the half row above the cell
        if p <= CAP_UNTIL and all((x, top) not in letter for x in (hx - 2, hx, hx + 2)):
            level -= CAP_GAIN  # the cell's top faces up
        return ("lit", min(5, max(0, level)))

    def quarter(hx, p):
        if (hx, p) in letter:
            return light(hx, p)
        if not 2 <= p <= 13:
            return None
        if word.get((hx, p)) == "k":
            return 0
        if not 2 <= p <= 13:
            return None
        if any((hx + dx, p + dp) in letter for dx, dp in OUTLINE):
            return 0  # the black outline
        return bar(hx, p)

    canvas = Canvas()
    for row in range(TOP_ROW, TOP_ROW + 7):
        plain = BAND_COLOUR.get(row)
        cols = range(BAND_COLS[0], BAND_COLS[1] + 1) if plain else range(1, 81)
        for col in cols:
            p = 2 * (row - TOP_ROW)
            qs = [quarter(2 * col + dx, p + dp) for dp in (0, 1) for dx in (0, 1)]
            if plain is None:
                if all(q in (None, 0) for q in qs):
                    continue  # off the bar, black is no cell at all
                qs = [0 if q is None else q for q in qs]
            canvas.put(row, col, *cells.choose(qs, allowed_in(row), plain))

    # The shadow under the word, as long as its row allows.
    for col in range(SHADOW_COLS[0], SHADOW_COLS[1] + 1):
        canvas.put(16, col, UPPER, 0x07)
    # The signature.
    col = canvas.text(17, 32, "Kiln ", 0x08)
    canvas.put(17, col, DOT, 0x08)
    canvas.text(17, col + 1, " [QeX]", 0x08)
    return canvas
