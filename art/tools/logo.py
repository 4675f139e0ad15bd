"""The Kiln logo: hand-drawn chrome letters on a striped tube.

Every letter is a picture: one character per column and per half row (line 0 is the top half
of row 9, line 13 the bottom half of row 15). Each cell of the screen is made of the two lines
that share its row, so a letter is edited by editing its picture. Legend:
  .  nothing (the band, or black on row 9)       k  black (the outline)
  >  right half of the column black (outline on a letter's left)
  <  left half of the column black (outline on a letter's right)
  W  white   g  light grey   d  dark grey        1 2 3  B0h B1h B2h in 78h (whole cells)
A cell whose two lines differ becomes a half block (DCh/DFh); d over g is DFh in 78h.
The face: every stem top is wedge-cut rising to the right (one half row); light from the upper
left. The tone goes by screen row, the same in every letter, a few clean steps: rows 10-11
grey, row 12 B0h, a dark-grey horizon on the top of row 13 (grey under it), row 14 B0h,
row 15 B1h; a stem's left column is its lit edge (white, grey on row 15).
One edge rule: every side where a letter meets the band has a thin black edge, half a column
on a side (> <) and half a row on a top, underside or diagonal (k); corners are chamfered by
one half row where a stem top is wedge-cut. The K's arm and leg are 3 columns a half row,
stepping a column a half row, grey on their faces and B0h/B1h inside like the stems; they
meet the stem in one junction on the horizon. Whole cells only can be shades, so a
diagonal's stepped edge cells are solid grey.
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, LIGHT, MEDIUM, DARK

K = [
    "..............",
    "..WW......WWg.",
    ">Wgg<...kgggk.",
    ">Wgg<..kgggk..",
    ">Wgg<.kgggk...",
    ">Wgg<kgggk....",
    ">W11k11gk.....",
    ">W11g11k......",
    ">dddddddk.....",
    ">gggkkgggk....",
    ">W11<.kg11k...",
    ">W11<..k11gk..",
    ">g22<...kg22k.",
    ">g22<....k22gk",
]
I = [
    ".....",
    "..WW.",
    ">Wgg<",
    ">kkk<",
    "..kk<",
    ".kWW<",
    ">W11<",
    ">W11<",
    ">ddd<",
    ">ggg<",
    ">W11<",
    ">W11<",
    ">g22<",
    ">g22<",
]
L = [
    "......",
    "..WW..",
    ">Wgg<.",
    ">Wgg<.",
    ">Wgg<.",
    ">Wgg<.",
    ">W11<.",
    ">W11<.",
    ">ddd<.",
    ">ggg<.",
    ">W11k<",
    ">W11g<",
    ">g222<",
    ">g222<",
]
N = [
    "...........",
    "...........",
    "...........",
    "...........",
    "..kkkkkk...",
    ".kWWWWWWk..",
    ">W11ggg11k<",
    ">W11kkk11g<",
    ">ddd<.>ddd<",
    ">ggg<.>ggg<",
    ">W11<.>W11<",
    ">W11<.>W11<",
    ">g22<.>g22<",
    ">g22<.>g22<",
]
# Each letter's picture starts one column left of the letter (its outline margin).
WORD = [(K, 23), (I, 37), (L, 42), (N, 48)]

COLOUR = {"W": 15, "g": 7, "d": 8, "k": 0}
SHADE = {"1": LIGHT, "2": MEDIUM, "3": DARK}

# The band: per half row (lines 2-13), its base colour, and its streaks on the left half, drawn
# mirrored about column 40.5: (first column, last column, colour) runs. Each speed line is
# dim, bright, dim, then breaks into dashes that stop a column short of the word. Pairs mirror
# about the band's middle (lines 5/10 cyan, 7/8 light red); line 2 is the rim highlight (light
# blue) and line 13 the darker underside (dark grey). Black caps round the ends. The rim, the
# core and the underside run on behind the word (columns 23-58), so they show through the
# gaps, the K's crotch and the n's counter: the letters stand in front of one tube.
BASE = {2: 1, 3: 1, 4: 1, 5: 1, 6: 4, 7: 4, 8: 4, 9: 4, 10: 1, 11: 1, 12: 1, 13: 1}
CYAN = ((4, 6, 3), (7, 12, 11), (13, 15, 3), (17, 18, 11), (20, 20, 3))
CORE = ((3, 4, 5), (5, 14, 12), (15, 16, 5), (18, 19, 12), (21, 21, 12), (23, 40, 12))
STREAKS = {2: ((4, 12, 9), (14, 15, 9), (18, 18, 9), (23, 40, 9)),
           5: CYAN, 10: CYAN, 7: CORE, 8: CORE,
           13: ((4, 16, 8), (18, 19, 8), (21, 21, 8), (23, 40, 8))}
CAPS = {2: (2, 3), 3: (2,), 12: (2,), 13: (2, 3)}


def band_colour(line, col):
    c = col if col <= 40 else 81 - col
    if c in CAPS.get(line, ()):
        return 0
    for a, b, colour in STREAKS.get(line, ()):
        if a <= c <= b:
            return colour
    return BASE[line]


def quarters():
    """(line, col) -> [left, right] quarter codes: colours (int) or shade glyphs ('1'..'3'); and
    (line, col) -> [left, right], True where that quarter shows a band streak, not a letter."""
    q, streak = {}, {}
    for line in range(2, 14):
        for col in range(2, 80):
            v = band_colour(line, col)
            q[(line, col)] = [v, v]
            if v not in (0, BASE[line]):
                streak[(line, col)] = [True, True]
    for pic, left in WORD:
        for line, s in enumerate(pic):
            for i, ch in enumerate(s):
                key = (line, left + i)
                cur = q.get(key, [None, None])  # None: nothing (row 9)
                if ch == ".":
                    continue
                if ch in COLOUR:
                    cur = [COLOUR[ch]] * 2
                elif ch == ">":
                    cur = [cur[0], 0]
                elif ch == "<":
                    cur = [0, cur[1]]
                elif ch in SHADE:
                    cur = [ch, ch]
                q[key] = cur
                d = streak.get(key)
                if d:
                    streak[key] = [d[0] and ch == ">", d[1] and ch == "<"]
    return q, streak


def cell(tl, tr, bl, br, bg):
    """The glyph and attribute showing four quarters on a row whose background is bg."""
    quads = [tl, tr, bl, br]
    if any(isinstance(x, str) for x in quads):
        if len(set(quads)) != 1:
            raise ValueError(quads)
        return SHADE[tl], 0x78
    if tl == tr and bl == br:
        a, b, glyphs = tl, bl, (UPPER, LOWER)
    elif tl == bl and tr == br:
        a, b, glyphs = tl, tr, (LEFT, RIGHT)
    else:
        raise ValueError(quads)
    a = bg if a is None else a
    b = bg if b is None else b
    if a == b:
        return (0x20, bg << 4) if a == bg and bg else (FULL, (bg << 4) | a)
    if b in (bg, 0):
        return glyphs[0], (b << 4) | a
    if a in (bg, 0):
        return glyphs[1], (a << 4) | b
    if (a, b) == (8, 7):
        return glyphs[0], 0x78
    if (a, b) == (7, 8):
        return glyphs[1], 0x78
    raise ValueError((a, b))


def unstreak(streak, line, col, quads):
    d = streak.get((line, col), [False, False])
    return [BASE[line] if d[i] else quads[i] for i in range(2)]


# Row 16: each foot inside the row's region (28-50) casts its own width of shadow one column
# to its right (light from the upper left): the K's leg, the i and the l, two columns apart.
# The K's stem and the n lie (mostly) outside the region and cast none, alike on both sides.
SHADOW = ((34, 36), (39, 41), (44, 47))


def draw():
    c = Canvas()
    q, streak = quarters()
    for row in range(9, 16):
        top, bot = 2 * (row - 9), 2 * (row - 9) + 1
        bg = BASE[top] if 10 <= row <= 15 else 0  # the band's rows; black above and below
        for col in range(1, 81):
            t, b = q.get((top, col)), q.get((bot, col))
            if t is None and b is None:
                continue
            t, b = t or [None, None], b or [None, None]
            if row == 9 and all(x is None or x == 0 for x in t + b):
                continue
            try:
                g, a = cell(t[0], t[1], b[0], b[1], bg)
            except ValueError:
                # A streak may not share a cell with a letter and its outline: there the
                # streak gives way to the band's base colour.
                t, b = [unstreak(streak, top, col, t), unstreak(streak, bot, col, b)]
                try:
                    g, a = cell(t[0], t[1], b[0], b[1], bg)
                except ValueError as e:
                    raise SystemExit("row %d col %d: %s" % (row, col, e))
            c.put(row, col, g, a)
    for a, b in SHADOW:
        for col in range(a, b + 1):
            c.put(16, col, UPPER, 0x07)
    c.text(17, 34, "Kiln [QeX]", 0x08)
    return c
