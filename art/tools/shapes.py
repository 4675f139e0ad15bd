"""Letter shapes as polygons, rasterized onto half cells, with outline and light levels.

Coordinates: x in columns (column c spans x from c to c+1), y in half rows counted from the
top of the drawing (half row p spans y from p to p+1). A half row is as tall as a column is
wide (8x8 pixels on a VGA), so shapes are drawn square. A quarter is half a column by one
half row: (hx, p) with hx = 2 * c + 0 for the left half of column c, + 1 for the right half.
"""

SAMPLES = 4  # samples a side in each quarter


def _inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        (xi, yi), (xj, yj) = poly[i], poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rasterize(polys, cols, rows):
    """The quarters that the polygons cover at least half of, as a set of (hx, p)."""
    covered = set()
    for poly in polys:
        xs = [x for x, _ in poly]
        ys = [y for _, y in poly]
        for hx in range(max(2 * int(min(xs)) - 1, 2 * cols[0]), min(2 * int(max(xs)) + 3, 2 * cols[1] + 2)):
            for p in range(max(int(min(ys)) - 1, rows[0]), min(int(max(ys)) + 2, rows[1] + 1)):
                n = 0
                for i in range(SAMPLES):
                    for j in range(SAMPLES):
                        x = hx / 2 + (i + 0.5) / (2 * SAMPLES)
                        y = p + (j + 0.5) / SAMPLES
                        n += _inside(poly, x, y)
                if 2 * n >= SAMPLES * SAMPLES:
                    covered.add((hx, p))
    return covered


def outline(mask):
    """One pixel around the letters: a column to each side, a half row above and below."""
    ring = set()
    for hx, p in mask:
        for q in ((hx - 2, p), (hx - 1, p), (hx + 1, p), (hx + 2, p), (hx, p - 1), (hx, p + 1)):
            if q not in mask:
                ring.add(q)
    return ring


def run(mask, hx, p, dhx, dp):
    """How many quarters from (hx, p) in direction (dhx, dp) are letter, (hx, p) included."""
    n = 0
    while (hx, p) in mask:
        n += 1
        hx, p = hx + dhx, p + dp
    return n
