"""The Kiln logo: "Kiln" with a tall K, a dotted i, an l with a short curled tail and an n,
outlined in black and (all but the K) shadowed on the right in dark grey, standing on a
black base across the band's last row, on a tapered blue and red band centred on the
screen, light from the top left; a flame rising off the n's shoulder, a floor line and the
signature below.

Half row 0 is the top of screen row 9; the band fills rows 10-15 (half rows 2-13).
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, RIGHT, LIGHT, MEDIUM, DARK, DOT
import cells

TOP_ROW = 9
BAND_COLOUR = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}  # the band's rows: blue, red, blue
BAND_COLS = (2, 79)
CENTRE = 40.5  # the band's middle: the screen's; the word (columns 23-51) stands left of it


# The letters as pixel maps, one character a quarter (half a column) and one line a half
# row, from the top of row 9: X is a letter pixel that the light shades, a level letter
# (W white, L light grey, a B0h, b B1h, c B2h, D dark grey) a pixel shaded by hand, '.'
# nothing. Each shape keeps to what a cell can show (one split, across or down), so its
# curves and diagonals are half-block steps the chooser draws exactly.
LETTERS = [
    (70, [  # i: a square white dot, a black row under it, and a short stem
        "WWWW", "WWWW", "", "", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX",
        "XXXX", "XXXX",
    ]),
    (76, [  # l: a tall stem that bends into a short tail, rounded under and upturned at its tip
        "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX", "XXXX",
        "bbaaaa",
        "bbaaaaLL",
        "bbaaaaaaLL",
        "bbbbaaaabb",
        "..XXXXXX",
    ]),
    (90, [  # n: a stem, a shoulder that rounds in half blocks into the second stem
        "", "", "", "",
        "XXXXXXXX",
        "XXXXXXXXXX",
        "XXXXXXXXXX",
        "XXXX..XXXXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
        "XXXX....XXXX",
    ]),
]
LEVEL = {"W": 0, "L": 1, "a": 2, "b": 3, "c": 4, "D": 5}

# The K by rule, in quarters from its left edge, column 23, by half row: a stem two columns
# wide; an arm three columns wide across that climbs a column every half row (a clean 45
# degree diagonal, one half block per row at each edge) to its top at column 32; a leg as
# wide that leaves the arm's underside and falls a column every row to its foot at column
# 33, so a black column stands between the K and the i at every height.
K_LEFT = 46
K_STEM = (0, 3)
K_ARM = {p: (14 - 2 * p, 19 - 2 * p) for p in range(8)}
K_LEG = {p: (8 + 2 * ((p - 4) // 2), 13 + 2 * ((p - 4) // 2)) for p in range(4, 13)}
# The light by half row: white caps, light grey faces that darken towards the feet.
FACE = [0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4]


def shapes():
    """Every letter as {(quarter column, half row): level or None for the light to choose}."""
    k = {}
    for p in range(13):
        for first, last in [K_STEM] + [d[p] for d in (K_ARM, K_LEG) if p in d]:
            for x in range(first, last + 1):
                k[(K_LEFT + x, p)] = None
    out = [k]
    for left, lines in LETTERS:
        letter = {}
        for p, line in enumerate(lines):
            for i, ch in enumerate(line):
                if ch != ".":
                    letter[(left + i, p)] = None if ch == "X" else LEVEL[ch]
        out.append(letter)
    return out


def flat_top(letter, x, p):
    """Whether (x, p) is a letter's pixel with nothing above it or beside that."""
    return (x, p) in letter and all((x + dx, p - 1) not in letter for dx in (-2, 0, 2))


def shade(letter, edge_fall=2):
    """The light from the top left. Flat tops are white caps; left edges and the upper faces
    of diagonals catch the light a step brighter; right edges and the undersides of diagonals
    fall edge_fall steps darker; the feet are dark grey."""
    lit = {}
    for (x, p), level in letter.items():
        if level is None:
            def empty(dx, dp):
                return (x + dx, p + dp) not in letter
            level = FACE[p]
            if flat_top(letter, x, p) or flat_top(letter, x, p - 1):
                level = 0  # the cap: a flat top and the half row under it
            elif (empty(-1, 0) or empty(-2, 0)) and not empty(0, -1) and p < 5:
                level = max(0, level - 1)  # the lit edge, down to where the band turns red
            elif empty(0, -1):
                level = max(1, level - 1)
            if empty(1, 0) or empty(2, 0) or (empty(0, 1) and p < 12):
                level = min(5, level + edge_fall)
            if p == 12:
                level = 5
        lit[(x, p)] = level
    return lit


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


def k_notch():
    """The narrow V between the K's stem and its arm: black, like the outline, so no speck of
    the band shows through it."""
    return {(K_LEFT + x, p) for p, (first, _) in K_ARM.items()
            for x in range(K_STEM[1] + 1, first)}


def letter_pixels():
    """{(quarter column, half row): light level} of the letters."""
    out = {}
    for i, letter in enumerate(shapes()):
        # The K's leg leans towards the light and casts no shadow: its right edge falls
        # a single step, so the diagonal keeps its grey down to the foot.
        out.update(shade(letter, 1 if i == 0 else 2))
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
    """Every letter's shadow but the K's: on its right, beyond a half column of outline, a
    half column of dark grey over the band's red and lower blue rows (half rows 6-11), where
    the gap to the next letter leaves room for both; never inside a letter's own counter."""
    shadow = set()
    for letter in shapes()[1:]:  # not the K, whose leg steps a column a row
        for p in range(6, 12):
            xs = [hx for hx, pp in letter if pp == p]
            if xs and (max(xs) + 2, p) in ring and (max(xs) + 3, p) not in lit:
                shadow.add((max(xs) + 2, p))
    return shadow


def band_base(hx, p):
    """The band's flat colour at a quarter: rows of blue, bright blue, bright red, red, round
    at both ends (a superellipse, so the tips taper in half columns), brighter near the
    middle."""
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
    lit = letter_pixels()
    ring = outline(set(lit)) | k_notch()
    shadow = shadow_of(lit, ring)

    flame = flame_pixels()
    word = range(min(x for x, _ in ring) // 2, max(x for x, _ in ring) // 2 + 1)  # columns

    def quarter(hx, p):
        if (hx, p) in flame:
            return flame[(hx, p)]
        if (hx, p) in lit:
            return ("lit", lit[(hx, p)])
        if (hx, p) in shadow:
            return 0x08
        if (hx, p) in ring or (p >= 12 and hx // 2 in word):
            return 0  # the outline, and black under the whole word on the band's last row
        if not 2 <= p <= 13:
            return None
        return band_base(hx, p) if hx // 2 in word else band(hx, p)  # plain behind the word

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
