"""An 80x25 screen of CP437 cells and the ANSI art file that draws it.

The file is what a DOS art editor of 1994 saves: ESC[0m ESC[2J, then the rows top to bottom,
gaps skipped with ESC[nC, one full SGR where the attribute changes, ESC[0m CR LF at each row's
end (a row that fills column 80 has already wrapped), then SUB and a SAUCE record.
"""

COLS, ROWS = 80, 25

# CP437 block glyphs by name, so the drawing code reads as what it shows.
FULL, LOWER, LEFT, RIGHT, UPPER = 0xDB, 0xDC, 0xDD, 0xDE, 0xDF
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
DOT = 0xFA
RULE = 0xC4

_ANSI_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7]  # VGA colour index -> ANSI colour number


class Canvas:
    def __init__(self):
        self.cells = {}  # (row, col) -> (glyph, attr); rows and columns from 1

    def put(self, row, col, glyph, attr):
        assert 1 <= row <= ROWS and 1 <= col <= COLS, (row, col)
        assert 0 <= glyph <= 0xFF and glyph not in (0x24, 0x7F) and not attr & 0x80
        self.cells[(row, col)] = (glyph, attr)

    def text(self, row, col, s, attr):
        """Writes s from (row, col); its spaces stay blank, as the gaps of a text do."""
        for i, ch in enumerate(s.encode("cp437")):
            if ch != 0x20:
                self.put(row, col + i, ch, attr)
        return col + len(s)


def _sgr(attr):
    fg, bg = attr & 7, (attr >> 4) & 7
    bold = "1;" if attr & 8 else ""
    return "\x1b[0;%s%d;%dm" % (bold, 30 + _ANSI_COLOUR[fg], 40 + _ANSI_COLOUR[bg])


def _field(text, size):
    data = text.encode("cp437")
    assert len(data) <= size
    return data + b" " * (size - len(data))


def sauce_record(title, author, group, date, file_size):
    record = b"SAUCE00" + _field(title, 35) + _field(author, 20) + _field(group, 20)
    record += date.encode("ascii") + file_size.to_bytes(4, "little")
    record += bytes([1, 1]) + (80).to_bytes(2, "little") + (25).to_bytes(2, "little")
    record += bytes(4) + bytes([0, 0])  # tinfo3, tinfo4; no comments; no flags (blink)
    record += b"IBM VGA".ljust(22, b"\0")
    assert len(record) == 128
    return record


def ansi_file(canvas, title, author, group, date):
    out = "\x1b[0m\x1b[2J"
    last_row = max(r for (r, _) in canvas.cells)
    for row in range(1, last_row + 1):
        col, attr = 1, None
        for c in sorted(c for (r, c) in canvas.cells if r == row):
            glyph, a = canvas.cells[(row, c)]
            if c > col:
                out += "\x1b[%dC" % (c - col) if c - col > 1 else "\x1b[C"
            if a != attr:
                out += _sgr(a)
                attr = a
            out += chr(glyph)
            col = c + 1
        if col <= COLS:  # a row written into column 80 has wrapped already
            out += "\x1b[0m\r\n" if attr is not None else "\r\n"
    out += "\x1b[0m"
    art = out.encode("latin-1")  # chr(0..255) stands for the CP437 byte itself
    return art + b"\x1a" + sauce_record(title, author, group, date, len(art))
