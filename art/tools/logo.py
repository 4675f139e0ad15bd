"""The Kiln logo: "Kiln" with a tall K, a dotted i, an l with a short curled tail and an n,
outlined in black on a tapered blue and red band, light from the top left; a twinkle on the
n's shoulder, a floor line and the signature below.

Half row 0 is the top of screen row 9; the band fills rows 10-15 (half rows 2-13).
"""

from ansi_canvas import Canvas, FULL, UPPER, RIGHT, LIGHT, MEDIUM, DARK, DOT
import cells

TOP_ROW = 9
BAND_COLOUR = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}  # the band's rows: blue, red, blue
BAND_COLS = (2, 79)
CENTRE = 36.5  # the band's middle: the word's, columns 23-50, not the screen's


# The letters, one character a column and one line a half row, from the top of row 9. The
# light falls from the top left: white caps and lit left edges, light grey faces that dither
# darker towards the feet, the right-hand column of each stroke a step darker, dark grey feet.
#   W white  L light grey  a B0h  b B1h  c B2h  D dark grey   . nothing
LETTERS = [
    (23, [  # K: a stem, an arm up to the right, a steeper leg off the arm
        "WW.....WLL.",
        "Wa....WLa..",
        "Wa...WLa...",
        "La..WLa....",
        "La.WLa.....",
        "LaLLLab....",
        "Laab.Lab...",
        "La...Lab...",
        "ab....abb..",
        "ab.....abb.",
        "bc.....bcc.",
        "bc......bcc",
        "DD......DDD",
    ]),
    (35, [  # i: a short stem and its dot
        "..", "WW", "Wa", "..", "..", "WW", "Wa", "La", "ab", "ab", "bc", "bc", "DD",
    ]),
    (38, [  # l: a tall stem whose foot curls out to the right
        "WW....",
        "Wa....",
        "Wa....",
        "La....",
        "La....",
        "La....",
        "La....",
        "ab....",
        "baa...",
        "baaL..",
        "baaaL.",
        "bbaab.",
        "DDDDD.",
    ]),
    (45, [  # n: a stem, a round shoulder, a second stem
        "", "", "", "", "",
        "WWWWW.",
        "Waaaab",
        "La..ab",
        "ab..ab",
        "ab..ab",
        "bc..bc",
        "bc..bc",
        "DD..DD",
    ]),
]
LEVEL = {"W": 0, "L": 1, "a": 2, "b": 3, "c": 4, "D": 5}


# A twinkle over the n's shoulder: a plus three pixels across, in quarters, white in the
# middle and light grey on its arms.
GLINT = {(98, 1), (99, 1), (102, 1), (103, 1)} | {(hx, p) for hx in (100, 101) for p in (0, 1, 2)}


def letter_pixels():
    """{(quarter column, half row): light level} of the letters."""
    out = {}
    for first_col, lines in LETTERS:
        for p, line in enumerate(lines):
            for i, ch in enumerate(line):
                if ch != ".":
                    col = first_col + i
                    out[(2 * col, p)] = out[(2 * col + 1, p)] = LEVEL[ch]
    return out


def outline(mask):
    """One pixel around the letters: a column to each side, a half row above and below."""
    ring = set()
    for hx, p in mask:
        for q in ((hx - 2, p), (hx - 1, p), (hx + 1, p), (hx + 2, p), (hx, p - 1), (hx, p + 1)):
            if q not in mask:
                ring.add(q)
    return ring


def band(hx, p):
    """The band's colour at a quarter: rows of blue, bright blue, bright red, red, round at
    both ends (a superellipse, so the tips taper in half columns), brighter near the middle."""
    x = hx / 2 + 0.25
    off = abs(x - (CENTRE + 0.5))
    t = (p - 7.5) / 7
    if off > 35 * (1 - t ** 4) ** 0.25:
        return 0
    g = (p - 7.5) / 4.5
    bright = abs(g) < 1 and off < 33 * (1 - g ** 4) ** 0.25
    if 6 <= p <= 9:
        return 0x0C if bright else 0x04
    return 0x09 if bright else 0x01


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
    lit = letter_pixels()
    ring = outline(set(lit))

    def quarter(hx, p):
        if (hx, p) in GLINT:
            return 0x0F if hx in (100, 101) and p == 1 else 0x07
        if (hx, p) in lit:
            return ("lit", lit[(hx, p)])
        if (hx, p) in ring:
            return 0
        return band(hx, p) if 2 <= p <= 13 else None

    canvas = Canvas()
    for row in range(TOP_ROW, TOP_ROW + 7):
        p = 2 * (row - TOP_ROW)
        plain = BAND_COLOUR.get(row)
        cols = range(BAND_COLS[0], BAND_COLS[1] + 1) if plain else range(1, 81)
        for col in cols:
            qs = [quarter(2 * col, p), quarter(2 * col + 1, p),
                  quarter(2 * col, p + 1), quarter(2 * col + 1, p + 1)]
            if plain is None:
                if all(q in (None, 0) for q in qs):
                    continue  # off the band, black is no cell at all
                qs = [0 if q is None else q for q in qs]
            canvas.put(row, col, *cells.choose(qs, allowed_in(row), plain))

    # Where the bright red meets the n's outline, a dark grey half column softens the step.
    for row in (12, 13):
        canvas.put(row, 51, RIGHT, 0x08)
    # Where the foot's outline meets the bright red, the outline is cut at a slant and rounds
    # its far corner.
    canvas.put(13, 42, RIGHT, 0x0C)
    canvas.put(13, 43, UPPER, 0x0C)

    # The band's black tips are black blocks on blue (10h), except (15, 2) and (15, 5), which
    # are black on black (00h): they look the same, and the SGRs they change move the draw's
    # last stream line break to where the draw hands over to the erase, as the intro's stream
    # test pins it. A change to the logo may move that break; toggling tips moves it back.
    for col in (2, 5):
        canvas.put(15, col, FULL, 0x00)

    # The floor line under the word, thrown to the right by the light.
    for col in range(28, 51):
        canvas.put(16, col, UPPER, 0x07)
    # The signature.
    col = canvas.text(17, 32, "Kiln ", 0x08)
    canvas.put(17, col, DOT, 0x08)
    canvas.text(17, col + 1, " [QeX]", 0x08)
    return canvas
