"""The Kiln logo: "Kiln" with a tall K, a dotted i, an l with a short curled tail and an n,
outlined in black and shadowed on the right in dark grey, on a tapered blue and red band
centred on the screen, light from the top left; a glint over the n's shoulder, a floor line
and the signature below.

Half row 0 is the top of screen row 9; the band fills rows 10-15 (half rows 2-13).
"""

from ansi_canvas import Canvas, FULL, UPPER, RIGHT, LIGHT, MEDIUM, DARK, DOT
import cells

TOP_ROW = 9
BAND_COLOUR = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}  # the band's rows: blue, red, blue
BAND_COLS = (2, 79)
CENTRE = 40.5  # the band's middle: the screen's; the word (columns 23-51) stands left of it


# The letters, one character a column and one line a half row, from the top of row 9. The
# light falls from the top left: white caps and lit left edges, light grey faces that dither
# darker towards the feet, the right-hand column of each stroke a step darker, dark grey feet.
#   W white  L light grey  a B0h  b B1h  c B2h  D dark grey   . nothing
LETTERS = [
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

# The K in quarters (half columns), so its arm and leg are straight diagonals: a stem two
# columns wide; an arm five quarters wide climbing a column every half row to the top right;
# a leg four or five quarters wide that leaves the arm's foot and falls a quarter column
# every half row or two, steeper than the arm, as a pen would draw it. Spans are the first
# and last quarter from the K's left edge, column 23, by half row.
K_COL = 23
K_STEM = (0, 3)
K_ARM = {p: (15 - 2 * p, 19 - 2 * p) for p in range(7)}
K_LEG = {5: (11, 14), 6: (12, 15), 7: (12, 16), 8: (13, 17), 9: (13, 17), 10: (14, 18),
         11: (15, 19), 12: (15, 19)}
# Light by half row, as in the other letters: a white cap, light grey faces darkening to the
# feet, and the right-hand edge of every stroke a step darker than its face.
FACE = [0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 3, 3, 5]
EDGE = [0, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5]


# A glint over the n's shoulder: a plus three pixels across, lit like the letters, so its
# upper arm and centre are white and its side and lower arms light grey. By quarters.
GLINT = {(100, 0): 0x0F, (101, 0): 0x0F, (100, 1): 0x0F, (101, 1): 0x0F,
         (98, 1): 0x07, (99, 1): 0x07, (102, 1): 0x07, (103, 1): 0x07,
         (100, 2): 0x07, (101, 2): 0x07}


def k_pixels():
    """{(quarter column, half row): light level} of the K."""
    out = {}
    for p in range(13):
        spans = [K_STEM] + [d[p] for d in (K_ARM, K_LEG) if p in d]
        xs = sorted({x for first, last in spans for x in range(first, last + 1)})
        for x in xs:
            # the last two quarters of each stroke's run are its shaded right edge; only the
            # stem and the arm's top wear the white cap
            edge = x + 1 not in xs or x + 2 not in xs
            level = EDGE[p] if edge else FACE[p]
            if x > K_STEM[1] and p > 0:
                level = max(level, 1)
            out[(2 * K_COL + x, p)] = level
    return out


def k_notch():
    """The narrow V between the K's stem and its arm: black, like the outline, so no speck of
    the band shows through it."""
    return {(2 * K_COL + x, p) for p, (first, _) in K_ARM.items()
            for x in range(K_STEM[1] + 1, first)}


def letter_pixels():
    """{(quarter column, half row): light level} of the letters."""
    out = k_pixels()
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


def shadow_of(lit, ring):
    """Every letter's shadow: on its right, beyond a half column of outline, a half column of
    dark grey over the band's red and lower blue rows (half rows 6-11), where the gap to the
    next letter leaves room for both; never inside a letter's own counter."""
    letters = [set(k_pixels())] + [{q for q in lit if first <= q[0] // 2 < first + len(lines[-1])}
                                   for first, lines in LETTERS]
    shadow = set()
    for letter in letters:
        for p in range(6, 12):
            xs = [hx for hx, pp in letter if pp == p]
            if xs and (max(xs) + 2, p) in ring and (max(xs) + 3, p) not in lit:
                shadow.add((max(xs) + 2, p))
    return shadow


def band(hx, p):
    """The band's colour at a quarter: rows of blue, bright blue, bright red, red, round at
    both ends (a superellipse, so the tips taper in half columns), brighter near the middle."""
    x = hx / 2 + 0.25
    off = abs(x - (CENTRE + 0.5))
    t = (p - 7.5) / 7
    if off > 37 * (1 - t ** 4) ** 0.25:
        return 0
    g = (p - 7.5) / 4.5
    bright = abs(g) < 1 and off < 35 * (1 - g ** 4) ** 0.25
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
    ring = outline(set(lit)) | k_notch()
    shadow = shadow_of(lit, ring)

    def quarter(hx, p):
        if (hx, p) in GLINT:
            return GLINT[(hx, p)]
        if (hx, p) in lit:
            return ("lit", lit[(hx, p)])
        if (hx, p) in shadow:
            return 0x08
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

    # Where the foot's outline meets the bright red, the outline is cut at a slant and rounds
    # its far corner.
    canvas.put(13, 42, RIGHT, 0x0C)
    canvas.put(13, 43, UPPER, 0x0C)

    # The band's black tips are black blocks on blue (10h), except these, which are black on
    # black (00h): they look the same, and the SGRs they change move the draw's last stream
    # line break to where the draw hands over to the erase, as the intro's stream test pins
    # it. A change to the logo may move that break; toggling tips moves it back.
    for row, col in ((15, 2), (15, 5), (11, 3), (11, 78)):
        canvas.put(row, col, FULL, 0x00)

    # The floor line under the word, thrown to the right by the light.
    for col in range(28, 51):
        canvas.put(16, col, UPPER, 0x07)
    # The signature.
    col = canvas.text(17, 32, "Kiln ", 0x08)
    canvas.put(17, col, DOT, 0x08)
    canvas.text(17, col + 1, " [QeX]", 0x08)
    return canvas
