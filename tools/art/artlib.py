"""What every art script in tools/art shares: the palette, writing SVG pictures and layout
documents, the tables the game also reads, the one cone and the one strawberry.

A generator is a script tools/art/make_NAME.py whose main() writes its files through one
Output, so that `make art` (tools/art/regenerate.py) knows who wrote what:

    import artlib
    OUT = artlib.Output(__file__)

    def main():
        OUT.svg("4/1/thing.svg", 110, 150, body, "what it shows")   # under assets/art
        OUT.layout("thing.csb", artlib.document([artlib.sprite("a", "4/1/thing.png", (512, 340))]))
        OUT.art("4/1/other.svg", text)                               # any text, as it is
        OUT.asset("fonts/x.fnt", text)                               # any file under assets/
        OUT.source("game/kitchen/x.h", text)                         # code made from the tables

    if __name__ == "__main__":
        main()

Rules the drift test (CTest label "art") holds every generator to: each file is written
by exactly one generator; running every generator leaves the tree unchanged (commit what
they write); every generator writes through its Output; and a generator reads no file
that a later one writes. regenerate.py runs the picture generators in name order, then
the layout generators (make_*_layouts.py), which may read the pictures' sizes.

What is here:
  palette    OUTLINE (4-6 unit outlines, dark cocoa), CREAM, STRAWBERRY, MINT, SKY, LEMON,
             WAFFLE, CHOCOLATE
  SVG        svg(w, h, body, comment, view_box), svg_tag(...), shrink(svg, factor), svg_size(svg)
  layouts    sprite(name, picture, position, **keys), group(name, position, children, **keys),
             document(children, comment, timeline, design); DESIGN is 1024 x 680
  tables     TABLES, FRUITS [(name, number, drag picture number)], FRUIT_ENGLISH,
             DRESS_CATEGORIES, DRESS_ITEMS (from assets/kitchen_tables.json)
  drawings   cone(shape) in CONE_BOX (CONE_SHAPES, CONE_NAMES, is_pointed); Fruit and
             strawberry() on a FRUIT_CANVAS square

Inputs: artlib.ART / "select/tang.svg" and the like for the hand-drawn pictures a
generator starts from; TABLES for the fruits and dress-up categories. The tree written to
is the repository's, or $CONE_ART_TREE when set (the drift test's copy).
"""
import json
import os
import pathlib
import re

TREE = pathlib.Path(os.environ.get("CONE_ART_TREE") or pathlib.Path(__file__).resolve().parents[2])
ASSETS = TREE / "assets"
ART = ASSETS / "art"
LAYOUTS = ASSETS / "layouts"
TABLES_FILE = ASSETS / "kitchen_tables.json"

# --- the palette ----------------------------------------------------------------------
OUTLINE = "#5b3a29"      # dark cocoa, around every foreground object
CREAM = "#fff4e0"
STRAWBERRY = "#ff8fab"
MINT = "#9be3c7"
SKY = "#a9d8ff"
LEMON = "#ffe27a"
WAFFLE = "#e8a95b"
CHOCOLATE = "#7a4a2e"

DESIGN = [1024, 680]


# --- the tables the game shares ---------------------------------------------------------

WORD = r"[a-z][a-z0-9_]*"            # a node or picture name of the game
ENGLISH = r"[a-z][a-z ]*"             # what a name means, for comments
DRAG_PICTURE = r"4/2/shuiguo[0-9]+\.png"


def load_tables(path=TABLES_FILE):
    """The fruits and the dress-up categories, as the game has them too. Every name must be
    a plain word (they also become C++ string literals); a fault names the file and entry."""
    def plain(value, pattern, where):
        if not isinstance(value, str) or not re.fullmatch(pattern, value):
            raise ValueError(f"{where} is {value!r}, not a name like {pattern}")
        return value

    try:
        tables = json.loads(pathlib.Path(path).read_text())
        fruits = [(plain(f["name"], WORD, f"fruits[{i}].name"), plain(f["english"], ENGLISH, f"fruits[{i}].english"),
                   plain(f["dragPicture"], DRAG_PICTURE, f"fruits[{i}].dragPicture"))
                  for i, f in enumerate(tables["fruits"])]
        dress = tables["dressUp"]
        categories = [(plain(c["name"], WORD, f"dressUp.categories[{i}].name"), plain(c["english"], ENGLISH, f"dressUp.categories[{i}].english"),
                       plain(c["panel"], WORD, f"dressUp.categories[{i}].panel"))
                      for i, c in enumerate(dress["categories"])]
        items = dress["itemsPerCategory"]
        if not fruits or not categories:
            raise ValueError("fruits and dressUp.categories must not be empty")
        if not isinstance(items, int) or isinstance(items, bool) or not 1 <= items <= 99:
            raise ValueError(f"dressUp.itemsPerCategory is {items!r}, not a number from 1 to 99")
    except (OSError, ValueError, KeyError, TypeError) as fault:
        raise SystemExit(f"{path}: cannot read the kitchen tables: {fault}")
    return {"fruits": fruits, "categories": categories, "items": items}


TABLES = load_tables()
# (name, number, drag picture number) per fruit, in fruit-number order.
FRUITS = [(name, number, int(re.search(r"(\d+)\.png$", drag).group(1)))
          for number, (name, _, drag) in enumerate(TABLES["fruits"], start=1)]
FRUIT_ENGLISH = {number: english for number, (_, english, _) in enumerate(TABLES["fruits"], start=1)}
DRESS_CATEGORIES = [name for name, _, _ in TABLES["categories"]]
DRESS_ITEMS = TABLES["items"]


# --- writing ----------------------------------------------------------------------------

class Output:
    """Writes one generator's files under the tree and reports each one to
    $CONE_ART_REPORT (a line "GENERATOR<TAB>PATH") when regenerate.py asks."""

    def __init__(self, script):
        self.name = "tools/art/" + pathlib.Path(script).name

    def source(self, rel, text):
        """Any file of the tree, by its path from the repository's root."""
        path = TREE / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        report = os.environ.get("CONE_ART_REPORT")
        if report:
            with open(report, "a") as out:
                out.write(f"{self.name}\t{path.relative_to(TREE)}\n")

    def asset(self, rel, text):
        self.source(f"assets/{rel}", text)

    def art(self, rel, text):
        self.asset(f"art/{rel}", text)

    def svg(self, rel, width, height, body, what, view_box=None):
        """A picture whose comment says what it shows and who wrote it."""
        self.art(rel, svg(width, height, body, f"{what}; written by {self.name}", view_box))

    def layout(self, name, doc):
        """A layout document, named after its generator; short lists of numbers on one line."""
        doc = {"version": doc.get("version", 1), "generator": self.name,
               **{k: v for k, v in doc.items() if k != "version"}}
        self.asset(f"layouts/{name}", layout_text(doc))


def svg_tag(width, height, view_box=None):
    box = view_box or f"0 0 {width:g} {height:g}"
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" viewBox="{box}">'


def svg(width, height, body, comment, view_box=None):
    return f"{svg_tag(width, height, view_box)}\n  <!-- {comment} -->\n  {body}\n</svg>\n"


def shrink(svg_text, factor):
    """The same picture drawn `factor` times the size (its viewBox kept)."""
    head = re.search(r"<svg[^>]*>", svg_text).group(0)
    width = float(re.search(r'width="([\d.]+)"', head).group(1))
    height = float(re.search(r'height="([\d.]+)"', head).group(1))
    new_head = re.sub(r'width="[\d.]+"', f'width="{round(width * factor, 1)}"', head, count=1)
    new_head = re.sub(r'height="[\d.]+"', f'height="{round(height * factor, 1)}"', new_head, count=1)
    if "viewBox" not in new_head:
        new_head = new_head.replace("<svg", f'<svg viewBox="0 0 {width:g} {height:g}"', 1)
    return svg_text.replace(head, new_head, 1)


def svg_size(svg_text):
    head = re.search(r"<svg[^>]*>", svg_text).group(0)
    return (float(re.search(r'width="([\d.]+)"', head).group(1)),
            float(re.search(r'height="([\d.]+)"', head).group(1)))


# --- layout documents (format: assets/layouts/README.md) ------------------------------

def sprite(name, picture, position, **extra):
    node = {"name": name, "type": "sprite", "picture": picture, "position": list(position)}
    node.update(extra)
    return node


def group(name, position, children, **extra):
    node = {"name": name, "position": list(position), "children": children}
    node.update(extra)
    return node


def document(children, comment=None, timeline=None, design=None):
    """A layout whose root, named "root", has the design size."""
    design = list(design or DESIGN)
    doc = {"version": 1}
    if comment:
        doc["comment"] = comment
    doc["designSize"] = design
    doc["root"] = {"name": "root", "size": design, "children": children}
    if timeline:
        doc["timeline"] = timeline
    return doc


def layout_text(doc):
    text = json.dumps(doc, indent=1)
    text = re.sub(r"\[\s+([-\d.]+(?:,\s+[-\d.]+)*)\s+\]",
                  lambda m: "[" + ", ".join(m.group(1).replace(",", " ").split()) + "]", text)
    return text + "\n"


# --- the cone, in a 160 x 230 box (y down) ----------------------------------------------
# Shapes 1 and 4 are tall pointed cones, 2 and 3 flat-bottomed cups. The cone step rolls
# it, the soft-serve step fills it, both from this drawing.

CONE_BOX = (160, 230)
CONE_SHAPES = [1, 2, 3, 4]
CONE_NAMES = {1: "classic waffle cone", 2: "golden cup cone", 3: "pink wafer cup", 4: "chocolate-dipped cone"}
POINTED_BODY = "M18,38 L142,38 L86,216 Q80,230 74,216 Z"
CUP_BODY = "M24,46 H136 L122,210 Q121,218 113,218 H47 Q39,218 38,210 Z"


def is_pointed(shape):
    return shape in (1, 4)


def waffle_grid(line, step=20, width=4):
    lines = []
    for i in range(-12, 14):
        x = i * step
        lines.append(f'<path d="M{x},0 L{x + 240},240"/>')
        lines.append(f'<path d="M{x + 240},0 L{x},240"/>')
    return f'<g stroke="{line}" stroke-width="{width}" fill="none">{"".join(lines)}</g>'


def _pointed_cone(uid, chocolate):
    parts = [
        f'<clipPath id="{uid}b"><path d="{POINTED_BODY}"/></clipPath>',
        f'<path d="{POINTED_BODY}" fill="{WAFFLE}"/>',
        f'<g clip-path="url(#{uid}b)">{waffle_grid("#c7782f")}'
        f'<path d="M112,30 L150,30 L84,230 L76,230 Z" fill="#b0652a" fill-opacity="0.45"/>'
        f'<path d="M28,40 L46,40 L78,190 Z" fill="#ffd27e" fill-opacity="0.8"/></g>',
        f'<path d="{POINTED_BODY}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    ]
    if chocolate:
        drips = ("M18,38 H142 L132,70 Q127,88 121,72 Q115,60 108,76 Q100,100 92,74 Q86,62 79,82 "
                 "Q71,102 64,76 Q58,62 51,74 Q43,90 38,72 L27,66 Z")
        parts += [
            f'<path d="{drips}" fill="{CHOCOLATE}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>',
            '<path d="M40,46 Q70,42 100,46" fill="none" stroke="#a0694a" stroke-width="5" stroke-linecap="round"/>',
            f'<rect x="8" y="12" width="144" height="32" rx="16" fill="{CHOCOLATE}" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="22" y="18" width="60" height="7" rx="3.5" fill="#a0694a"/>',
        ]
        sprinkles = [(STRAWBERRY, 30, 28, 20), (MINT, 56, 34, -30), (LEMON, 84, 26, 60),
                     (SKY, 108, 34, -10), ("#ffffff", 130, 26, 40), (LEMON, 46, 56, -50),
                     (STRAWBERRY, 100, 58, 25), (SKY, 72, 62, 80)]
        for colour, x, y, turn in sprinkles:
            parts.append(f'<rect x="{x - 6}" y="{y - 2.5}" width="12" height="5" rx="2.5" fill="{colour}" '
                         f'transform="rotate({turn} {x} {y})"/>')
    else:
        parts += [
            '<rect x="8" y="12" width="144" height="32" rx="16" fill="#f3c47e" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="22" y="18" width="70" height="7" rx="3.5" fill="#ffe2a8"/>',
            '<path d="M110,40 H144" stroke="#d9a05a" stroke-width="5" stroke-linecap="round"/>',
        ]
    return "".join(parts)


def _cup_cone(uid, pink):
    body, line, shade = ("#ffb3c6", "#f08fab", "#e8708f") if pink else ("#f3c47e", "#d9a05a", "#c98a45")
    parts = [
        f'<clipPath id="{uid}b"><path d="{CUP_BODY}"/></clipPath>',
        f'<path d="{CUP_BODY}" fill="{body}"/>',
    ]
    if pink:
        pattern = waffle_grid(line, 18, 4)
    else:
        ridges = "".join(f'<path d="M{24 + i * 14},46 L{38 + i * 10.5},218"/>' for i in range(1, 8))
        pattern = (f'<g stroke="{line}" stroke-width="5" fill="none">{ridges}</g>'
                   f'<rect x="30" y="196" width="100" height="22" fill="{shade}"/>'
                   f'<path d="M32,196 H128" stroke="{OUTLINE}" stroke-width="4"/>')
    parts += [
        f'<g clip-path="url(#{uid}b)">{pattern}'
        f'<path d="M112,40 L140,40 L124,222 L100,222 Z" fill="{shade}" fill-opacity="0.45"/>'
        f'<path d="M34,50 L50,50 L52,190 Z" fill="#ffffff" fill-opacity="0.45"/></g>',
        f'<path d="{CUP_BODY}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    ]
    if pink:
        waves = "".join("q10,-14 20,0" for _ in range(7))
        parts += [
            f'<path d="M10,36 {waves} V52 H10 Z" fill="{STRAWBERRY}" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>',
            '<path d="M22,44 H138" stroke="#ffc6d4" stroke-width="4" stroke-linecap="round"/>',
        ]
    else:
        parts += [
            '<rect x="10" y="18" width="140" height="32" rx="14" fill="#ffd89a" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="24" y="24" width="64" height="7" rx="3.5" fill="#fff0cc"/>',
        ]
    return "".join(parts)


def cone(shape):
    """Cone shape 1..4 in the CONE_BOX, as SVG elements (ids prefixed "cN")."""
    uid = f"c{shape}"
    if shape == 1:
        return _pointed_cone(uid, chocolate=False)
    if shape == 4:
        return _pointed_cone(uid, chocolate=True)
    return _cup_cone(uid, pink=(shape == 3))


# --- the strawberry, and every whole fruit, on a 220 x 220 canvas ------------------------

FRUIT_CANVAS = 220


class Fruit:
    """A whole fruit in the house style: its silhouette filled, a shade and a highlight
    inside it, a texture, the outline; and what a cut through it shows."""

    texture = ""

    def __init__(self, silhouette, skin, flesh, core, extras_back="", extras_front=""):
        self.silhouette = silhouette
        self.skin = skin            # fill, highlight, shade
        self.flesh = flesh          # colour of a cut face
        self.core = core            # colour of the middle of a cut face
        self.extras_back = extras_back
        self.extras_front = extras_front

    def whole(self, uid):
        fill, light, shade = self.skin
        return f"""<defs><clipPath id="skin{uid}"><path d="{self.silhouette}"/></clipPath></defs>
{self.extras_back}
<path d="{self.silhouette}" fill="{fill}"/>
<g clip-path="url(#skin{uid})">
  <ellipse cx="168" cy="168" rx="90" ry="76" fill="{shade}"/>
  <ellipse cx="70" cy="84" rx="22" ry="36" fill="{light}" transform="rotate(28 70 84)"/>
  {self.texture}
</g>
<path d="{self.silhouette}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
{self.extras_front}"""


def strawberry():
    """The strawberry of the fruit board, whole on the FRUIT_CANVAS."""
    seeds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="3" ry="5" fill="{LEMON}"/>'
                    for x, y in [(64, 96), (96, 90), (128, 92), (158, 98), (80, 124), (112, 122), (144, 124),
                                 (66, 150), (98, 152), (130, 150), (160, 146), (90, 178), (122, 178)])
    leaves = f"""<g stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round">
  <path d="M110,66 L76,52 L98,50 L86,30 L108,44 L116,24 L122,46 L144,32 L132,52 L150,56 Z" fill="#6cc08b"/>
  <path d="M110,46 Q112,30 120,18" fill="none" stroke="#6cc08b" stroke-width="8" stroke-linecap="round"/>
  <path d="M110,46 Q112,30 120,18" fill="none" stroke-width="3" stroke-linecap="round"/>
</g>"""
    f = Fruit("M110,204 C66,190 26,140 30,96 C33,64 62,52 110,62 C158,52 187,64 190,96 C194,140 154,190 110,204 Z",
              ("#f0475e", STRAWBERRY, "#d63a52"), "#ffc3d2", "#fff0f3", extras_front=leaves)
    f.texture = seeds
    return f
