"""The Cinder BBS board: "CINDER" drawn cell by cell, cut by a glowing horizon (rows 4-11).

Every cell of every letter is written below with its glyph and colour; nothing is computed.
Legend:
  rows 4-6 (38h, cyan):  '1' B0h (brightest cyan)  '2' B1h  '3' B2h (darkest)
  row 7 (03h):           '-' DFh, the cyan horizon edge
  rows 8-11:             'W' DBh in 0Fh (white)   'a' B2h  'b' B1h  'c' B0h in 7Fh (a brightest)
                         '^' DFh  '_' DCh  '[' DDh  ']' DEh in 0Fh (white half blocks)
  '.' nothing
Light: one idea, a glow from the horizon (the cut under row 7), lit from the left. Above it row 4
is B1h, rows 5-6 brighten towards the rim; below it row 8 is solid white and rows 9-11 fade to B1h.
Every stroke has a lit left column (B0h above, white below) and a shadow cell on its right (B2h /
B1h above, B2h / B0h below), darker only there and where a stroke turns (the fillets). The N and D,
the middle of the word, are a step lighter on rows 5 and 10 (the hot spot).
The face: 3-column stems, 1-row bars, the E's arm and the R's bowl foot on the horizon. Rows 8-11
use 0Fh half blocks for edges: the N's diagonal (its own 3-column stroke from row 4) steps half a
column a row from row 7; the C's lower-left corner, the D's lower-right corner and the R's bowl round
in half cells; signature touches: a cut C terminal (DEh), a notched E arm tip (DFh), a flared R foot.
"""


from ansi_canvas import Canvas, FULL, LOWER, UPPER, LEFT, RIGHT, LIGHT, MEDIUM, DARK, DOT, RULE

LETTERS = {
    "C": [
        ".1222222223",
        "1223....123",
        "112........",
        "---........",
        "WWW........",
        "WWa........",
        "]Wa_....]ab",
        ".]bbbbbbbbc",
    ],
    "I": [
        "1222223",
        "..123..",
        "..112..",
        "..---..",
        "..WWW..",
        "..WWa..",
        "..Wab..",
        "bbWbbbc",
    ],
    "N": [
        "122223....123",
        "112.112...112",
        "112..112..112",
        "---..---..---",
        "WWW..]WW[.WWW",
        "WWa...WWa_WWa",
        "WWa...]Waaaab",
        "Wbc....Wbbbbc",
    ],
    "D": [
        "1222222223.",
        "112....1112",
        "112.....112",
        "---.....---",
        "WWW.....WWW",
        "WWa.....WWa",
        "WWa...._WW[",
        "Wbbbbbbbbc.",
    ],
    "E": [
        "1222222223",
        "123.......",
        "112.......",
        "--------..",
        "WWWWWWW^..",
        "WWa.......",
        "Wab.......",
        "Wbbbbbbbbc",
    ],
    "R": [
        "1222222223.",
        "123....2223",
        "112.....112",
        "----------.",
        "WWWWWWWWW^.",
        "WWa...WWa..",
        "Wab...]Wa[.",
        "Wbc...]Wbbc",
    ],
}
WORD = "CINDER"
GAP = 2
LEFT_COL = 4

TOP = {"1": LIGHT, "2": MEDIUM, "3": DARK}
LOW = {"a": DARK, "b": MEDIUM, "c": LIGHT}
HALF = {"^": UPPER, "_": LOWER, "[": LEFT, "]": RIGHT}


def put_cell(canvas, row, col, k):
    if row <= 6:
        canvas.put(row, col, TOP[k], 0x38)
    elif row == 7:
        assert k == "-", (row, col, k)
        canvas.put(row, col, UPPER, 0x03)
    elif k == "W":
        canvas.put(row, col, FULL, 0x0F)
    elif k in LOW:
        canvas.put(row, col, LOW[k], 0x7F)
    else:
        canvas.put(row, col, HALF[k], 0x0F)


def draw_name(canvas):
    col = LEFT_COL
    for ch in WORD:
        lines = LETTERS[ch]
        assert len(lines) == 8 and all(len(s) == len(lines[0]) for s in lines), ch
        for r, s in enumerate(lines):
            for x, k in enumerate(s):
                if k != ".":
                    put_cell(canvas, 4 + r, col + x, k)
        col += len(lines[0]) + GAP


# Three rows of four facts; every fact in a column has the same length, so both edges of every
# column line up, and every row runs from column 9 to column 72.
FACTS = [
    ["(212) 555-0142", "4 Nodes Online", "No Ratios Ever", "EmberNet Mail"],
    ["Hi-Res Gallery", "USR Dual 16.8k", "Est. June 1991", "Open 24 Hours"],
    ["ANSI Art Packs", "3.2 Gig Drives", "Chat Til Dawn!", "New Users Ok!"],
]


def draw_facts(canvas):
    for r, line in enumerate(FACTS):
        col = 9
        for i, fact in enumerate(line):
            assert len(fact) == len(FACTS[0][i]), fact
            col = canvas.text(14 + r, col, fact, 0x07)
            if i + 1 < len(line):
                canvas.put(14 + r, col + 1, DOT, 0x0F)
                col += 3
        assert col - 1 == 72, col


def centred(text):
    return 1 + (80 - len(text)) // 2


def draw():
    canvas = Canvas()
    draw_name(canvas)
    draw_facts(canvas)
    motto = "Stir the ashes. Something still glows."
    col = centred('"' + motto + '"')
    canvas.put(18, col, ord('"'), 0x0B)
    canvas.text(18, col + 1, motto, 0x03)
    canvas.put(18, col + 1 + len(motto), ord('"'), 0x0B)
    for row in (20, 22):
        for c in range(1, 81):
            canvas.put(row, c, RULE, 0x08)
    producer = "Kept burning by Kiln [QeX '94]"
    canvas.text(21, centred(producer), producer, 0x08)
    return canvas
