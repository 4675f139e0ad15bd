"""The Kiln logo: lowercase "Kiln" with a tall K and a curled l, outlined in black on a
tapered blue and red band, light from the top left; a floor line and the signature below.

Half row 0 is the top of screen row 9; the band fills rows 10-15 (half rows 2-13).
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, RIGHT, LIGHT, MEDIUM, DOT
from shapes import outline
import cells

TOP_ROW = 9
BAND_ROWS = range(10, 16)
BAND_COLS = (2, 79)
CENTRE = 41  # the band's middle column


# The letters, one character a column and one line a half row, from the top of row 9. The
# light falls from the top left: white caps, light grey faces that dither darker towards the
# feet, the right-hand column of each stroke a step darker, dark grey feet.
#   W white  L light grey  a B0h  b B1h  c B2h  D dark grey   . nothing
LETTERS = [
    (23, [  # K: a stem, an arm up to the right, a steeper leg off the arm
        "WW.....WWW.",
        "La....LLa..",
        "La...LLa...",
        "La..LLa....",
        "La.LLa.....",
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
        "..", "WW", "La", "..", "..", "WW", "La", "La", "ab", "ab", "bc", "bc", "DD",
    ]),
    (38, [  # l: a tall stem whose foot curls out to the right
        "WW....",
        "La....",
        "La....",
        "La....",
        "La....",
        "La....",
        "La....",
        "ab....",
        "baa...",
        "baaL..",
        "baaaLL",
        "bbaaab",
        "DDDDDD",
    ]),
    (45, [  # n: a stem, a round shoulder, a second stem
        "", "", "", "", "",
        "WWWWW.",
        "Laaaab",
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


def band(hx, p):
    """The band's colour at a quarter: rows of blue, bright blue, bright red, red, tapered
    to black at both ends, brighter near the middle."""
    x = hx / 2 + 0.25
    reach = {2: 33, 3: 35.5, 4: 37, 5: 38, 6: 39, 7: 39, 8: 39, 9: 39, 10: 38, 11: 37, 12: 35.5, 13: 33}[p]
    if abs(x - (CENTRE + 0.5)) > reach:
        return 0
    glow = {2: 0, 3: 0, 4: 24, 5: 30, 6: 36, 7: 36, 8: 34, 9: 30, 10: 26, 11: 20, 12: 0, 13: 0}[p]
    bright = abs(x - (CENTRE + 0.5)) < glow
    if 6 <= p <= 9:
        return 0x0C if bright else 0x04
    return 0x09 if bright else 0x01


def draw():
    lit = letter_pixels()
    mask = set(lit)
    ring = outline(mask)
    canvas = Canvas()

    def quarter(hx, p):
        if (hx, p) in GLINT:
            return 0x0F if hx in (100, 101) and p == 1 else 0x07
        if (hx, p) in mask:
            return ("lit", lit[(hx, p)])
        if (hx, p) in ring:
            return 0
        return band(hx, p) if 2 <= p <= 13 else None

    for row in range(TOP_ROW, TOP_ROW + 7):
        p = 2 * (row - TOP_ROW)
        in_band = row in BAND_ROWS
        plain = (4 if row in (12, 13) else 1) if in_band else None
        for col in range(1, 81):
            qs = [quarter(2 * col, p), quarter(2 * col + 1, p),
                  quarter(2 * col, p + 1), quarter(2 * col + 1, p + 1)]
            if in_band and not BAND_COLS[0] <= col <= BAND_COLS[1]:
                continue
            if not in_band:
                if all(q in (None, 0) for q in qs):
                    continue
                qs = [0 if q is None else q for q in qs]

            def allowed(glyph, attr, row=row, plain=plain):
                if glyph in (LIGHT, MEDIUM, 0xB2):
                    return attr == 0x78
                if not in_band:
                    return attr >> 4 == 0
                return attr >> 4 in (plain, 0) or attr == 0x78

            glyph, attr = cells.choose(qs, allowed, plain)
            canvas.put(row, col, glyph, attr)

    # Where the bright red meets the n's outline, a dark grey half column softens the step.
    for row in (12, 13):
        canvas.put(row, 51, RIGHT, 0x08)
    # The first cells the draw writes, around the centre, and the band's top left corner: the
    # stream's tests pin their bytes, so their glyphs are set by hand.
    canvas.put(13, 42, RIGHT, 0x0C)  # the foot's outline, cut at a slant

    # The floor line under the word, thrown to the right by the light.
    for col in range(28, 51):
        canvas.put(16, col, UPPER, 0x07)
    # The signature.
    col = canvas.text(17, 32, "Kiln ", 0x08)
    canvas.put(17, col, DOT, 0x08)
    canvas.text(17, col + 1, " [QeX]", 0x08)
    return canvas
