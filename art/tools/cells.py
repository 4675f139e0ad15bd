"""Choosing one cell's glyph and attribute from what its four quarters should show.

A quarter is ("lit", level) for a letter pixel, with level 0 (white, the lit edge) to 5 (dark
grey, the shaded edge), or a plain colour 0-15 (0 is black: the outline or nothing).
"""

from ansi_canvas import FULL, LOWER, LEFT, RIGHT, UPPER, LIGHT, MEDIUM, DARK

# A letter cell in full: white, light grey, the shade ramp, dark grey. The shades are dark
# grey on light grey (78h), so they are light grey with fewer or more dark dots.
RAMP = [(FULL, 0x0F), (FULL, 0x07), (LIGHT, 0x78), (MEDIUM, 0x78), (DARK, 0x78), (FULL, 0x08)]
LEVEL_COLOUR = [0x0F, 0x07, 0x07, 0x07, 0x08, 0x08]  # a half cell of a letter shows one colour


def _colour(q):
    return LEVEL_COLOUR[q[1]] if isinstance(q, tuple) else q


def shows(glyph, attr):
    """The colours a cell shows in its quarters: top left, top right, bottom left, bottom right."""
    fg, bg = attr & 0x0F, attr >> 4
    return {0x20: (bg, bg, bg, bg), FULL: (fg, fg, fg, fg), UPPER: (fg, fg, bg, bg),
            LOWER: (bg, bg, fg, fg), LEFT: (fg, bg, fg, bg), RIGHT: (bg, fg, bg, fg)}[glyph]


# Missing a letter pixel costs most, then the outline, then the band behind.
def _weight(q):
    return 3 if isinstance(q, tuple) else 2 if q == 0 else 1


def choose(quarters, allowed, plain):
    """quarters: (top left, top right, bottom left, bottom right). allowed(glyph, attr) says
    what the row may hold; plain is the background that a space shows there (or None)."""
    tl, tr, bl, br = quarters
    if all(isinstance(q, tuple) for q in quarters):
        top = (tl[1] + tr[1]) / 2
        bottom = (bl[1] + br[1]) / 2
        if bottom - top >= 2.5 and allowed(LOWER, 0x78):
            return LOWER, 0x78  # light grey above, dark grey below
        return RAMP[int((top + bottom) / 2 + 0.5)]
    want = [_colour(q) for q in quarters]
    best = None
    for glyph in (0x20, FULL, UPPER, LOWER, LEFT, RIGHT):
        # attributes on the row's own background first, then on black, then the rest
        order = ([plain << 4 | fg for fg in range(16)] if plain is not None else []) + list(range(0x80))
        for attr in order:
            if glyph == 0x20 and (plain is None or attr != plain << 4):
                continue
            if not allowed(glyph, attr):
                continue
            got = shows(glyph, attr)
            cost = sum(_weight(q) for q, w, g in zip(quarters, want, got) if w != g)
            if best is None or cost < best[0]:
                best = (cost, glyph, attr)
    glyph, attr = best[1], best[2]
    if glyph == FULL and plain is not None:
        # a block in black stands on the row's background, a coloured one on black
        attr = plain << 4 if attr & 0x0F == 0 else attr & 0x0F
    return glyph, attr
