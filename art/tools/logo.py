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
left. A stem of 3 columns reads, top to bottom: W W g / W g B0 / g B0 B1 (sky), a dark-grey
horizon on the top of row 13, then the reflection W B0 B1 / B0 B1 B2 (the lit edge stays lit).
"""

from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, LIGHT, MEDIUM, DARK

K = [
    "..............",
    "..WW......WWg.",
    ">WWg<....Wggd.",
    ">WWg<...WWgd..",
    ">Wg1<..g1dd...",
    ">Wg1<.Wg1d....",
    ">g12dg1dd.....",
    ">g12gg1d......",
    ">ddddddd......",
    ">ggg..ggW.....",
    ">W12<..d21....",
    ">W12<...21g...",
    ">123<....d32..",
    ">123<.....32g.",
]
I = [
    ".....",
    ".WWg.",
    ".Wgd.",
    ".....",
    ".....",
    "..Wg.",
    ">Wg1<",
    ">Wg1<",
    ">ddd<",
    ">ggg<",
    ">W12<",
    ">W12<",
    ">123<",
    ">123<",
]
L = [
    "......",
    "..WW..",
    ">WWg<.",
    ">WWg<.",
    ">Wg1<.",
    ">Wg1<.",
    ">g12<.",
    ">g12<.",
    ">ddd<.",
    ">ggg<.",
    ">W12..",
    ">W12g.",
    ">1223<",
    ">1223<",
]
N = [
    "...........",
    "...........",
    "...........",
    "...........",
    "...........",
    "..WWWWgg...",
    ">Wgggggg1..",
    ">Wggdddg1g.",
    ">ddd...ddd<",
    ">ggg...ggg<",
    ">W12...W12<",
    ">W12...W12<",
    ">123...123<",
    ">123...123<",
]
# Each letter's picture starts one column left of the letter (its outline margin).
WORD = [(K, 23), (I, 37), (L, 42), (N, 48)]

COLOUR = {"W": 15, "g": 7, "d": 8, "k": 0}
SHADE = {"1": LIGHT, "2": MEDIUM, "3": DARK}

# The band: per half row (lines 2-13), its base colour, and its streaks on the left half, drawn
# mirrored about column 40.5: (first column, last column, colour) runs. Each speed line is
# dim, bright, dim, then breaks into dashes that stop a column short of the word. Pairs mirror
# about the band's middle (lines 5/10 cyan, 7/8 light red); line 2 is the rim highlight (light
# blue) and line 13 the darker underside (dark grey). Black caps round the ends.
BASE = {2: 1, 3: 1, 4: 1, 5: 1, 6: 4, 7: 4, 8: 4, 9: 4, 10: 1, 11: 1, 12: 1, 13: 1}
CYAN = ((4, 6, 3), (7, 12, 11), (13, 15, 3), (17, 18, 11), (20, 20, 3))
CORE = ((3, 4, 5), (5, 14, 12), (15, 16, 5), (18, 19, 12), (21, 21, 12))
STREAKS = {2: ((4, 12, 9), (14, 15, 9), (18, 18, 9)),
           5: CYAN, 10: CYAN, 7: CORE, 8: CORE,
           13: ((4, 16, 8), (18, 19, 8), (21, 21, 8))}
CAPS = {2: (2, 3), 3: (2,), 12: (2,), 13: (2, 3)}
ROW_BG = {10: 1, 11: 1, 12: 4, 13: 4, 14: 1, 15: 1}


def band_colour(line, col):
    c = col if col <= 40 else 81 - col
    if c in CAPS.get(line, ()):
        return 0
    for a, b, colour in STREAKS.get(line, ()):
        if a <= c <= b:
            return colour
    return BASE[line]


def quarters():
    """(line, col) -> [left, right] quarter codes: colours (int) or shade glyphs ('1'..'3')."""
    q = {}
    for line in range(2, 14):
        for col in range(2, 80):
            v = band_colour(line, col)
            q[(line, col)] = [v, v]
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
    return q


def cell(tl, tr, bl, br, bg):
    """The glyph and attribute showing four quarters on a row whose background is bg."""
    quads = [tl, tr, bl, br]
    if any(isinstance(x, str) for x in quads):
        assert len(set(quads)) == 1, quads
        return SHADE[tl], 0x78
    if tl == tr and bl == br:
        a, b, glyphs = tl, bl, (UPPER, LOWER)
    elif tl == bl and tr == br:
        a, b, glyphs = tl, tr, (LEFT, RIGHT)
    else:
        raise AssertionError(quads)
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
    raise AssertionError((a, b))


def draw():
    c = Canvas()
    q = quarters()
    for row in range(9, 16):
        top, bot = 2 * (row - 9), 2 * (row - 9) + 1
        bg = ROW_BG.get(row, 0)
        for col in range(1, 81):
            t, b = q.get((top, col)), q.get((bot, col))
            if t is None and b is None:
                continue
            t, b = t or [None, None], b or [None, None]
            if row == 9 and all(x is None or x == 0 for x in t + b):
                continue
            try:
                g, a = cell(t[0], t[1], b[0], b[1], bg)
            except AssertionError as e:
                raise SystemExit("row %d col %d: %s" % (row, col, e))
            c.put(row, col, g, a)
    # Row 16: each foot casts a short shadow one column to its right (light from the upper
    # left), broken between letters, where the row's region (28-50) allows.
    for col in range(28, 51):
        if q.get((13, col - 1), [None])[0] in (15, 7, 8, "1", "2", "3"):
            c.put(16, col, UPPER, 0x07)
    c.text(17, 34, "Kiln [QeX]", 0x08)
    return c
