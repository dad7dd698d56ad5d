"""The pictures of the cooked dishes: each recipe drawn as it comes to the
table, on the plate of the recipe pictures (a bowl for soups, a glass for
drinks and cold desserts), in the game's flat style: flat fills, a dark
brown outline, one highlight, light from the top left.

A dish is its base (the pasta of the recipe, rice, a piece of meat or fish,
a slice of cake ...), the colour of its sauce and its key ingredients drawn
as cooked food on top (basil leaves, parmesan flakes, pancetta cubes,
mussels, lemon slices ...), all taken from the recipe's name and its
ingredients. Used by scripts/make-level-art and scripts/make-kitchen-content.
"""
import math
import random

INK = "#3b2417"
PASTA = "#ecc45e"
PASTA_LIGHT = "#f8e4a0"

# The dish's base, from the words of its name (first match wins).
KINDS = [
    ("lasagne", "lasagne"), ("timballo", "lasagne"), ("ravioli", "ravioli"), ("canederli", "dumplings"),
    ("polpette", "dumplings"), ("risotto", "risotto"), ("polenta", "polenta"),
    ("spaghetti", "pasta"), ("pasta", "pasta"), ("cacio", "pasta"),
    ("zuppa", "soup"), ("minestrone", "soup"), ("brodo", "soup"), ("vellutata", "soup"), ("bagna", "soup"),
    ("pure", "mash"), ("crema", "cream"), ("frullato", "drink"), ("sorbetto", "glass"), ("gelato", "glass"),
    ("semifreddo", "glass"), ("panna cotta", "pudding"), ("budino", "pudding"), ("tiramisu", "tiramisu"),
    ("cassata", "cake"), ("torta", "cake"), ("millefoglie", "cake"), ("strudel", "strudel"), ("crostata", "tart"),
    ("clafoutis", "tart"), ("crespelle", "crepes"), ("frittata", "omelette"), ("piadina", "flatbread"),
    ("crostini", "toast"), ("insalata", "salad"), ("panzanella", "salad"), ("caprese", "caprese"),
    ("tartare", "tartare"), ("cozze", "mussels"), ("caldarroste", "chestnuts"), ("fichi", "figs"),
    ("pere", "pears"), ("pesche", "peaches"),
]

# Main ingredients that make the dish a piece of meat, poultry or fish.
MEATS = {"Beef fillet": "#8a4a2e", "Pork chop": "#b0704a", "Lamb": "#8a4a34", "Veal": "#c08a6a",
         "Sausages": "#9a4a2a", "Minced beef": "#7a3a24"}
BIRDS = {"Chicken": "#d89a50", "Duck": "#a8582e", "Quail": "#c07a40"}
FISH = {"Salmon": "#f08a6a", "Tuna": "#b8504a", "Lobster": "#d6402f", "Squid": "#f4ecd8", "Prawns": "#f0885a",
        "Anchovies": "#9aa8b4"}

# Sauce colours, in order of strength: the first ingredient of the recipe
# found here colours the sauce.
SAUCES = [
    ("Cocoa", "#6b3a1e"), ("Tomato", "#c8402a"), ("Beetroot", "#9a2244"), ("Radicchio", "#8a3050"),
    ("Red wine", "#7a2a34"), ("Saffron", "#f0b02a"), ("Pumpkin", "#f08a2a"), ("Spinach", "#4f8a34"),
    ("Basil", "#5a9a3a"), ("Strawberries", "#e86a7a"), ("Raspberries", "#d84a6a"), ("Cherries", "#9a1f34"),
    ("Blueberries", "#4a4a8a"), ("Cranberries", "#b02a3a"), ("Orange", "#f0962a"), ("Peach", "#f4b07a"),
    ("Honey", "#e8a83a"), ("Truffle", "#d8c8a0"), ("Eggs", "#f4d878"), ("Cream", "#f6ead0"),
    ("Milk", "#f8f0e0"), ("Mascarpone", "#f8f0e0"), ("Ricotta", "#faf4ea"), ("Butter", "#f4dc8a"),
    ("Parmesan", "#f4e4b0"), ("Lemon", "#f4e48a"), ("White wine", "#f0e0a0"), ("Olive oil", "#d8c050"),
]

# Ingredients that show on top of the dish, drawn as cooked food:
# ingredient -> (shape, fill, light). Ingredients not named here (salt,
# flour, oil, wine, milk ...) go into the dish and its sauce unseen.
TOPPINGS = {
    "Basil": ("leaf", "#3c823c", "#6ab04a"), "Parsley": ("crumbs", "#3c823c", "#6ab04a"),
    "Oregano": ("crumbs", "#5a7a3a", "#7a9a4a"), "Thyme": ("crumbs", "#5a7a3a", "#7a9a4a"),
    "Rosemary": ("needles", "#4a6a3a", "#6a8a4a"), "Sage": ("leaf", "#7a9a6a", "#a0b890"),
    "Mint": ("leaf", "#3c9a4c", "#7acb7a"), "Bay leaves": ("leaf", "#5a7a3a", "#7a9a4a"),
    "Juniper": ("dots", "#3a3a6a", "#6a6a9a"),
    "Parmesan": ("flakes", "#f4e4b0", "#fff8dc"), "Black pepper": ("specks", "#2e2620", "#2e2620"),
    "Chili pepper": ("flakes", "#d6402f", "#f07a5a"), "Pancetta": ("cubes", "#d88a7a", "#f4c0b0"),
    "Prosciutto": ("ribbons", "#e08a8a", "#f4c0c0"), "Salami": ("discs", "#b03a3a", "#e07a6a"),
    "Garlic": ("slivers", "#fff4dc", "#ffffff"), "Onion": ("rings", "#f4e8c8", "#ffffff"),
    "Red onion": ("rings", "#b06a9a", "#e0b0d0"), "Shallots": ("rings", "#c08a7a", "#f0c8b8"),
    "Mushrooms": ("mushrooms", "#c89a6a", "#f0d4b0"), "Porcini": ("mushrooms", "#9a5a2a", "#d8a070"),
    "Tomato": ("chunks", "#d6402f", "#f08a7a"), "Zucchini": ("discs", "#6a9a3a", "#d8e8a0"),
    "Eggplant": ("discs", "#5a2a5a", "#e8d8a8"), "Bell pepper": ("strips", "#d6402f", "#f08a6a"),
    "Carrot": ("discs", "#f08a2a", "#f8b870"), "Green peas": ("dots", "#6ab04a", "#a8d870"),
    "Broccoli": ("florets", "#4a8a3a", "#7ab060"), "Asparagus": ("spears", "#6a9a3a", "#a8c870"),
    "Artichoke": ("florets", "#8aa05a", "#c0d090"), "Fennel": ("strips", "#e8f0c8", "#ffffff"),
    "Celery": ("cubes", "#a8c870", "#d8e8a0"), "Leek": ("rings", "#c8dc98", "#f0f8d0"),
    "Savoy cabbage": ("leaf", "#8ab060", "#c0d890"), "Potatoes": ("cubes", "#f0c860", "#f8e4a0"),
    "Pumpkin": ("cubes", "#f08a2a", "#f8b870"), "Radicchio": ("strips", "#8a2a50", "#e0a0c0"),
    "Spinach": ("leaf", "#3a7a34", "#5a9a4a"), "Olives": ("olives", "#3a3430", "#6a6058"),
    "Capers": ("dots", "#6f8a3a", "#b5c46a"), "Lemon": ("citrus", "#f4d43a", "#fff4a0"),
    "Orange": ("citrus", "#f0962a", "#f8c070"), "Borlotti beans": ("beans", "#b07a6a", "#e0b8a8"),
    "Chickpeas": ("dots", "#e0b870", "#f4dca0"), "Corn": ("dots", "#f4c83a", "#fff0a0"),
    "Cucumber": ("discs", "#5a9a3a", "#e0f0c0"), "Lettuce": ("leaf", "#8ac050", "#c0e080"),
    "Mozzarella": ("mozzarella", "#fffaf0", "#ffffff"), "Ricotta": ("dollop", "#faf4ea", "#ffffff"),
    "Mascarpone": ("dollop", "#f8f0e0", "#ffffff"), "Cream": ("swirl", "#fff8ea", "#ffffff"),
    "Eggs": ("yolk", "#f4c030", "#fff0a0"), "Truffle": ("shavings", "#4a3428", "#7a5a48"),
    "Mussels": ("mussels", "#2a2a3a", "#6a6a8a"), "Prawns": ("prawns", "#f0885a", "#f8c0a0"),
    "Squid": ("squid_rings", "#f4ecd8", "#ffffff"), "Lobster": ("lobster", "#d6402f", "#f08a6a"),
    "Anchovies": ("anchovies", "#8a98a4", "#c8d0d8"), "Tuna": ("cubes", "#b8504a", "#e08a80"),
    "Apple": ("slices", "#f4e0a0", "#fff4d0"), "Pear": ("slices", "#e8e0a0", "#fff8d0"),
    "Walnuts": ("nuts", "#a8703a", "#d8a870"), "Chestnuts": ("nuts", "#7a4424", "#b07a4a"),
    "Pistachios": ("crumbs", "#8ab04a", "#c0d890"), "Cinnamon": ("specks", "#8a4a24", "#8a4a24"),
    "Blueberries": ("dots", "#3a3a7a", "#7a7ab0"), "Cranberries": ("dots", "#b02a3a", "#e07a7a"),
    "Raspberries": ("berries", "#d84a6a", "#f08aa0"), "Strawberries": ("strawberries", "#d6402f", "#f08a7a"),
    "Cherries": ("cherries", "#a01f34", "#e05a6a"), "Peach": ("slices", "#f4a060", "#f8d0a0"),
    "Figs": ("figs", "#7a3a6a", "#c06a9a"), "Melon": ("cubes", "#f4a060", "#f8d0a0"),
    "Cocoa": ("specks", "#5a2e18", "#5a2e18"), "Gold leaf": ("gold", "#e8b83a", "#fff1b0"),
    "Vanilla": ("specks", "#3a2418", "#3a2418"), "Nutmeg": ("specks", "#8a5a34", "#8a5a34"),
    "Honey": ("drizzle", "#e8a83a", "#f8d070"),
}


def _g(body, extra=""):
    return (f'<g stroke="{INK}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"{extra}>'
            f'{body}</g>')


def _hl(d, colour, width=3):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'


def kind_of(title, ingredients):
    """The dish's base: from its name, else from its main ingredient."""
    name = title.replace("\\n", " ").lower()
    for word, kind in KINDS:
        if word in name:
            return kind
    for part in ingredients:
        if part in MEATS:
            return "meat"
        if part in BIRDS:
            return "bird"
        if part in FISH:
            return "fish"
    return "vegetables"


def sauce_of(ingredients, kind):
    for part, colour in SAUCES:
        if part in ingredients:
            if kind in ("meat", "bird", "fish") and part in ("Eggs", "Butter", "Olive oil", "White wine"):
                continue
            return colour
    return None


# ----------------------------------------------------------------------------
# Bases, in the 128 x 128 space of the plate (its well: radius 40 about the
# middle).

def _blob(cx, cy, rx, ry, fill, rng, points=9, wobble=0.12):
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points
        k = 1 + rng.uniform(-wobble, wobble)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = f"M{(pts[0][0] + pts[-1][0]) / 2:.1f} {(pts[0][1] + pts[-1][1]) / 2:.1f} "
    for i in range(points):
        p, q = pts[i], pts[(i + 1) % points]
        d += f"Q{p[0]:.1f} {p[1]:.1f} {(p[0] + q[0]) / 2:.1f} {(p[1] + q[1]) / 2:.1f} "
    return f'<path d="{d}Z" fill="{fill}"/>'


def base_pasta(sauce, rng):
    out = []
    # A nest of strands: each drawn in ink, then in the pasta's colour.
    strands = []
    for i in range(8):
        r = 35 - i * 3.8
        a0 = rng.uniform(0, 2 * math.pi)
        cx, cy = 64 + rng.uniform(-3, 3), 64 + rng.uniform(-3, 3)
        d = ""
        for k in range(13):
            a = a0 + k * math.pi / 5.5
            rr = r * (0.9 + 0.1 * math.sin(k * 1.7 + i))
            x, y = cx + rr * math.cos(a), cy + rr * 0.82 * math.sin(a)
            d += ("M" if k == 0 else "L") + f"{x:.1f} {y:.1f} "
        strands.append(d)
    for d in strands:
        out.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="6.5"/>')
        out.append(f'<path d="{d}" fill="none" stroke="{PASTA}" stroke-width="4"/>')
    out.append(_hl("M44 50 Q52 40 66 40", PASTA_LIGHT, 2.5))
    if sauce:
        out.append(_blob(64, 62, 17, 14, sauce, rng, wobble=0.22))
        out.append(_hl("M56 56 Q60 52 66 52", _lighter(sauce), 2.5))
    return "".join(out)


def base_risotto(sauce, rng, grain="#f6ecd0"):
    fill = _mix(sauce, grain, 0.55) if sauce else grain
    out = [_blob(64, 66, 34, 28, fill, rng, wobble=0.08)]
    dots = []
    for _ in range(34):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, 28)
        x, y = 64 + r * math.cos(a), 66 + r * 0.8 * math.sin(a)
        dots.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="2.6" ry="1.5" fill="{_lighter(fill)}" stroke="none" '
                    f'transform="rotate({rng.randint(0, 180)} {x:.1f} {y:.1f})"/>')
    out.append("".join(dots))
    return "".join(out)


def base_polenta(sauce, rng):
    out = [_blob(64, 66, 34, 28, "#f0c040", rng, wobble=0.06), _hl("M42 56 Q50 46 62 44", "#f8e08a", 3)]
    if sauce:
        out.append(_blob(66, 66, 16, 12, sauce, rng, wobble=0.2))
    return "".join(out)


def base_soup(sauce, rng):
    fill = sauce or "#e8c878"
    return "".join([f'<circle cx="64" cy="64" r="38" fill="{fill}"/>',
                    _hl("M40 50 Q46 38 58 34", _lighter(fill), 3.5)])


def base_mash(sauce, rng):
    return "".join([_blob(64, 66, 32, 26, "#f8ecc0", rng, wobble=0.1),
                    _hl("M46 56 Q56 48 70 50 M50 70 Q62 64 76 68", "#e8d4a0", 2),
                    f'<rect x="58" y="56" width="10" height="8" rx="2" fill="#f4dc8a"/>'])


def base_lasagne(sauce, rng):
    out = [
        '<path d="M34 52 L86 46 L98 60 L98 84 L46 90 L34 76 Z" fill="#d8a040"/>',
        '<path d="M46 66 L98 60 L98 84 L46 90 Z" fill="#e9c46a"/>',
        '<path d="M46 72 L98 66 M46 80 L98 74" fill="none" stroke="#c8402a" stroke-width="4"/>',
        '<path d="M46 76 L98 70" fill="none" stroke="#faf0d7" stroke-width="3"/>',
        '<path d="M34 52 L86 46 L98 60 L46 66 Z" fill="#e0a848"/>',
        _blob(60, 56, 8, 3.5, "#b8602a", rng), _blob(80, 54, 6, 3, "#b8602a", rng),
        '<path d="M46 66 L46 90" fill="none"/>',
    ]
    return "".join(out)


def base_ravioli(sauce, rng):
    out = []
    if sauce:
        out.append(_blob(64, 64, 34, 30, sauce, rng, wobble=0.15))
    for x, y in [(44, 50), (70, 46), (52, 74), (78, 70), (62, 60)]:
        out.append(f'<rect x="{x - 11}" y="{y - 11}" width="22" height="22" rx="4" fill="{PASTA}" '
                   f'stroke-dasharray="3 2"/>')
        out.append(f'<rect x="{x - 7}" y="{y - 7}" width="14" height="14" rx="5" fill="{PASTA_LIGHT}" stroke="none"/>')
    return "".join(out)


def base_dumplings(sauce, rng, fill="#c89a5a"):
    out = []
    if sauce:
        out.append(_blob(64, 66, 34, 28, sauce, rng, wobble=0.15))
    for x, y in [(50, 56), (76, 56), (62, 76), (46, 78), (80, 78)]:
        out.append(f'<circle cx="{x}" cy="{y}" r="11" fill="{fill}"/>')
        out.append(_hl(f"M{x - 6} {y - 3} Q{x - 4} {y - 7} {x} {y - 7}", _lighter(fill), 2.5))
    return "".join(out)


def base_meat(sauce, rng, fill, grilled=True):
    out = []
    if sauce:
        out.append(_blob(66, 70, 34, 24, sauce, rng, wobble=0.15))
    out.append(_blob(62, 62, 28, 19, fill, rng, wobble=0.12))
    if grilled:
        out.append('<path d="M46 56 L58 72 M56 52 L70 70 M68 50 L80 66" fill="none" stroke="#4a2a1a" stroke-width="3"/>')
    out.append(_hl("M42 58 Q46 48 58 46", _lighter(fill), 3))
    return "".join(out)


def base_bird(sauce, rng, fill):
    out = []
    if sauce:
        out.append(_blob(66, 70, 34, 24, sauce, rng, wobble=0.15))
    out.append('<path d="M38 70 Q34 48 58 44 Q82 42 88 60 Q90 78 66 82 Q44 84 38 70 Z" '
               f'fill="{fill}"/>')
    out.append('<path d="M84 64 L98 58 L100 64 L96 66 L100 70 L94 72 L86 70 Z" fill="#fff4dc"/>')
    out.append(_hl("M44 62 Q46 52 58 50", _lighter(fill), 3.5))
    return "".join(out)


def base_fish(sauce, rng, fill):
    out = []
    if sauce:
        out.append(_blob(64, 70, 34, 22, sauce, rng, wobble=0.15))
    out.append(f'<path d="M32 64 Q50 46 76 50 Q94 54 98 64 Q92 76 74 78 Q50 82 32 64 Z" fill="{fill}"/>')
    out.append('<path d="M50 56 Q46 64 50 74 M62 52 Q58 64 62 78 M74 52 Q70 64 74 78" fill="none" '
               f'stroke="{_darker(fill)}" stroke-width="2"/>')
    out.append(_hl("M40 62 Q52 52 66 52", _lighter(fill), 2.5))
    return "".join(out)


def base_vegetables(sauce, rng, ingredients):
    out = []
    if sauce:
        out.append(_blob(64, 66, 34, 28, sauce, rng, wobble=0.15))
    return "".join(out)


def base_salad(sauce, rng):
    out = []
    for i in range(7):
        a = i * 2 * math.pi / 7 + rng.uniform(-0.2, 0.2)
        x, y = 64 + 18 * math.cos(a), 64 + 15 * math.sin(a)
        out.append(_leaf(x, y, math.degrees(a) + 90, 30, "#8ac050", 16))
    out.append(_leaf(60, 66, 30, 26, "#6aa840", 14))
    return "".join(out)


def base_cake(sauce, rng, top="#f6ead0", sponge="#e8b870"):
    return "".join([
        '<path d="M36 74 L64 42 L94 68 L94 82 L64 92 L36 86 Z" fill="' + sponge + '"/>',
        f'<path d="M36 74 L64 42 L94 68 L64 78 Z" fill="{top}"/>',
        f'<path d="M36 80 L64 84 L94 76" fill="none" stroke="{sauce or "#faf0d7"}" stroke-width="4"/>',
        '<path d="M64 78 L64 92" fill="none"/>',
        _hl("M46 72 L62 52", _lighter(top), 3)])


def base_tart(sauce, rng, fruit_colour):
    return "".join([
        '<circle cx="64" cy="64" r="36" fill="#d89a50"/>',
        f'<circle cx="64" cy="64" r="29" fill="{fruit_colour or "#f0d070"}"/>',
        '<path d="M40 64 H88 M64 40 V88 M47 47 L81 81 M81 47 L47 81" fill="none" stroke="#e8b06a" stroke-width="4"/>',
        '<circle cx="64" cy="64" r="29" fill="none"/>'])


def base_strudel(sauce, rng):
    return "".join([
        '<path d="M30 70 Q28 54 46 52 L86 48 Q100 50 98 64 Q98 78 84 80 L44 84 Q30 84 30 70 Z" fill="#e0a858"/>',
        '<path d="M44 56 Q50 66 44 80 M60 54 Q66 66 60 82 M76 52 Q82 64 76 80" fill="none" stroke="#b87a3a" stroke-width="2.5"/>',
        '<g fill="#ffffff" stroke="none">' + "".join(
            f'<circle cx="{rng.randint(36, 92)}" cy="{rng.randint(52, 78)}" r="1.6"/>' for _ in range(18)) + "</g>"])


def base_crepes(sauce, rng):
    return "".join([
        '<path d="M32 60 Q40 40 64 42 Q88 44 96 62 L64 86 Z" fill="#f0c870"/>',
        '<path d="M36 70 Q44 52 66 54 Q86 56 92 70 L64 90 Z" fill="#e8b860"/>',
        _hl("M44 60 Q52 50 64 50", "#f8e0a0", 3)])


def base_omelette(sauce, rng):
    return "".join(['<circle cx="64" cy="64" r="34" fill="#f4cc50"/>',
                    '<path d="M40 52 Q44 46 52 48 M72 78 Q80 76 84 70" fill="none" stroke="#c89a30" stroke-width="2"/>',
                    _hl("M40 60 Q44 44 60 40", "#fbe890", 3.5)])


def base_flatbread(sauce, rng):
    return "".join(['<path d="M30 74 Q36 44 64 42 Q92 44 98 74 Z" fill="#f0d49a"/>',
                    '<path d="M30 74 Q64 60 98 74 Q64 90 30 74 Z" fill="#e8c484"/>',
                    '<g fill="#b8803a" stroke="none"><circle cx="50" cy="58" r="2.5"/><circle cx="70" cy="52" r="2.5"/>'
                    '<circle cx="82" cy="62" r="2.5"/><circle cx="60" cy="66" r="2"/></g>'])


def base_toast(sauce, rng):
    out = []
    for x, y, a in [(50, 58, -12), (78, 58, 10), (64, 80, -4)]:
        out.append(f'<rect x="{x - 16}" y="{y - 10}" width="32" height="20" rx="5" fill="#e0a858" '
                   f'transform="rotate({a} {x} {y})"/>')
        out.append(f'<rect x="{x - 12}" y="{y - 6}" width="24" height="12" rx="4" fill="#f4dc8a" stroke="none" '
                   f'transform="rotate({a} {x} {y})"/>')
    return "".join(out)


def base_tartare(sauce, rng):
    return "".join(['<ellipse cx="64" cy="66" rx="26" ry="22" fill="#b8403a"/>',
                    '<g fill="#d86a5a" stroke="none">' + "".join(
                        f'<rect x="{rng.randint(44, 80)}" y="{rng.randint(50, 80)}" width="4" height="3"/>'
                        for _ in range(14)) + "</g>",
                    '<circle cx="64" cy="60" r="8" fill="#f4c030"/>', _hl("M60 57 Q62 54 65 54", "#fff0a0", 2)])


def base_tiramisu(sauce, rng):
    return "".join(['<rect x="34" y="42" width="60" height="46" rx="4" fill="#f8f0e0"/>',
                    '<path d="M34 58 H94 M34 74 H94" fill="none" stroke="#a0643a" stroke-width="5"/>',
                    '<rect x="34" y="42" width="60" height="12" rx="4" fill="#6b3a1e"/>'])


def base_caprese(sauce, rng):
    out = []
    for i, (x, y) in enumerate([(46, 50), (70, 46), (84, 66), (64, 80), (42, 74)]):
        fill = "#fffaf0" if i % 2 == 0 else "#d6402f"
        out.append(f'<circle cx="{x}" cy="{y}" r="13" fill="{fill}"/>')
    return "".join(out)


def base_pudding(sauce, rng):
    fill = sauce or "#f6ead0"
    return "".join([f'<path d="M40 84 L46 48 Q64 38 82 48 L88 84 Z" fill="{fill}"/>',
                    f'<ellipse cx="64" cy="48" rx="18" ry="6" fill="{_lighter(fill)}"/>',
                    _hl("M50 56 L48 78", _lighter(fill), 3)])


def base_fruit(sauce, rng, shape):
    out = []
    if sauce:
        out.append(_blob(64, 66, 32, 26, sauce, rng, wobble=0.15))
    if shape == "pears":
        for x, a in [(52, -10), (76, 10)]:
            out.append(f'<path d="M{x} 44 Q{x + 6} 50 {x + 6} 58 Q{x + 14} 70 {x + 8} 82 Q{x} 88 {x - 8} 82 '
                       f'Q{x - 14} 70 {x - 6} 58 Q{x - 6} 50 {x} 44 Z" fill="#b05a40" transform="rotate({a} {x} 64)"/>')
    elif shape == "peaches":
        for x, y in [(50, 60), (78, 60), (64, 80)]:
            out.append(f'<circle cx="{x}" cy="{y}" r="13" fill="#f4a060"/><circle cx="{x}" cy="{y}" r="5" fill="#a0502a"/>')
    elif shape == "figs":
        for x, y in [(50, 58), (78, 58), (64, 80)]:
            out.append(f'<circle cx="{x}" cy="{y}" r="13" fill="#7a3a6a"/><circle cx="{x}" cy="{y}" r="9" fill="#e05a6a"/>'
                       f'<circle cx="{x}" cy="{y}" r="4" fill="#f8d0a0" stroke="none"/>')
    elif shape == "chestnuts":
        for x, y in [(46, 56), (66, 50), (84, 62), (56, 76), (76, 80)]:
            out.append(f'<path d="M{x - 10} {y + 4} Q{x - 10} {y - 10} {x} {y - 10} Q{x + 10} {y - 10} {x + 10} {y + 4} '
                       f'Q{x} {y + 10} {x - 10} {y + 4} Z" fill="#7a4424"/>'
                       f'<path d="M{x - 4} {y - 4} L{x + 4} {y + 2} M{x + 4} {y - 4} L{x - 4} {y + 2}" fill="none" '
                       f'stroke="#f4dca0" stroke-width="2.5"/>')
    return "".join(out)


def base_mussels(sauce, rng):
    out = []
    if sauce:
        out.append(_blob(64, 66, 34, 28, sauce, rng, wobble=0.15))
    return "".join(out)


# ----------------------------------------------------------------------------
# Toppings: a few of each, scattered over the dish's middle.

def _leaf(x, y, angle, length, fill, width):
    a = math.radians(angle)
    ex, ey = x + length / 2 * math.cos(a), y + length / 2 * math.sin(a)
    sx, sy = x - length / 2 * math.cos(a), y - length / 2 * math.sin(a)
    nx, ny = -math.sin(a) * width / 2, math.cos(a) * width / 2
    return (f'<path d="M{sx:.1f} {sy:.1f} Q{x + nx * 2:.1f} {y + ny * 2:.1f} {ex:.1f} {ey:.1f} '
            f'Q{x - nx * 2:.1f} {y - ny * 2:.1f} {sx:.1f} {sy:.1f} Z" fill="{fill}"/>')


def topping(shape, fill, light, spots, rng):
    out = []
    for x, y in spots:
        a = rng.uniform(0, 360)
        if shape == "leaf":
            out.append(_leaf(x, y, a, 16, fill, 8))
            out.append(_hl(f"M{x - 3:.1f} {y:.1f} L{x + 3:.1f} {y:.1f}", light, 1.5))
        elif shape == "crumbs":
            out.append("".join(f'<circle cx="{x + rng.uniform(-7, 7):.1f}" cy="{y + rng.uniform(-6, 6):.1f}" r="1.8" '
                               f'fill="{fill}" stroke="none"/>' for _ in range(6)))
        elif shape == "needles":
            out.append("".join(f'<path d="M{x:.1f} {y:.1f} l{6 * math.cos(math.radians(a + k * 50)):.1f} '
                               f'{6 * math.sin(math.radians(a + k * 50)):.1f}" stroke="{fill}" stroke-width="2"/>'
                               for k in range(4)))
        elif shape == "specks":
            out.append("".join(f'<circle cx="{x + rng.uniform(-9, 9):.1f}" cy="{y + rng.uniform(-8, 8):.1f}" r="1.1" '
                               f'fill="{fill}" stroke="none"/>' for _ in range(8)))
        elif shape == "flakes":
            out.append(f'<path d="M{x - 5:.1f} {y - 2:.1f} L{x + 4:.1f} {y - 4:.1f} L{x + 5:.1f} {y + 2:.1f} '
                       f'L{x - 3:.1f} {y + 3:.1f} Z" fill="{fill}" stroke-width="1.2" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "shavings":
            out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="6" ry="4" fill="{fill}" stroke-width="1.2" '
                       f'transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>'
                       f'<path d="M{x - 3:.1f} {y:.1f} Q{x:.1f} {y - 2:.1f} {x + 3:.1f} {y:.1f}" fill="none" '
                       f'stroke="{light}" stroke-width="1"/>')
        elif shape in ("cubes", "chunks"):
            s = 7 if shape == "cubes" else 8
            out.append(f'<rect x="{x - s / 2:.1f}" y="{y - s / 2:.1f}" width="{s}" height="{s}" rx="1.5" fill="{fill}" '
                       f'stroke-width="1.5" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>'
                       f'<circle cx="{x - 1:.1f}" cy="{y - 1:.1f}" r="1.4" fill="{light}" stroke="none"/>')
        elif shape == "ribbons":
            out.append(f'<path d="M{x - 9:.1f} {y:.1f} Q{x - 3:.1f} {y - 7:.1f} {x + 1:.1f} {y:.1f} Q{x + 5:.1f} {y + 7:.1f} '
                       f'{x + 9:.1f} {y:.1f}" fill="none" stroke="{INK}" stroke-width="6"/>'
                       f'<path d="M{x - 9:.1f} {y:.1f} Q{x - 3:.1f} {y - 7:.1f} {x + 1:.1f} {y:.1f} Q{x + 5:.1f} {y + 7:.1f} '
                       f'{x + 9:.1f} {y:.1f}" fill="none" stroke="{fill}" stroke-width="3.5"/>')
        elif shape == "discs":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="3.5" fill="{light}" stroke="none"/>')
        elif shape == "rings":
            out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="7" ry="5" fill="none" stroke="{INK}" stroke-width="4.5"/>'
                       f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="7" ry="5" fill="none" stroke="{fill}" stroke-width="2.5"/>')
        elif shape == "squid_rings":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="none" stroke="{INK}" stroke-width="5"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="none" stroke="{fill}" stroke-width="3"/>')
        elif shape == "slivers":
            out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="3.5" ry="2.2" fill="{fill}" stroke-width="1.2" '
                       f'transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "strips":
            out.append(f'<rect x="{x - 8:.1f}" y="{y - 2:.1f}" width="16" height="4.5" rx="2" fill="{fill}" stroke-width="1.5" '
                       f'transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "mushrooms":
            out.append(f'<path d="M{x - 7:.1f} {y:.1f} Q{x - 7:.1f} {y - 7:.1f} {x:.1f} {y - 7:.1f} Q{x + 7:.1f} {y - 7:.1f} '
                       f'{x + 7:.1f} {y:.1f} L{x + 3:.1f} {y:.1f} L{x + 3:.1f} {y + 5:.1f} L{x - 3:.1f} {y + 5:.1f} '
                       f'L{x - 3:.1f} {y:.1f} Z" fill="{fill}" stroke-width="1.5"/>'
                       f'<path d="M{x - 3:.1f} {y:.1f} H{x + 3:.1f}" stroke="{light}" stroke-width="1.5"/>')
        elif shape == "dots":
            out.append("".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="2.8" fill="{fill}" stroke-width="1"/>'
                               for dx, dy in [(-4, -2), (3, -3), (0, 3)]))
        elif shape == "florets":
            out.append(f'<path d="M{x:.1f} {y + 2:.1f} v6" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="M{x:.1f} {y + 2:.1f} v6" stroke="{light}" stroke-width="2"/>'
                       f'<circle cx="{x - 3:.1f}" cy="{y:.1f}" r="4" fill="{fill}" stroke-width="1.2"/>'
                       f'<circle cx="{x + 3:.1f}" cy="{y:.1f}" r="4" fill="{fill}" stroke-width="1.2"/>'
                       f'<circle cx="{x:.1f}" cy="{y - 3:.1f}" r="4" fill="{fill}" stroke-width="1.2"/>')
        elif shape == "spears":
            out.append(f'<path d="M{x - 9:.1f} {y + 4:.1f} L{x + 7:.1f} {y - 4:.1f}" stroke="{INK}" stroke-width="6"/>'
                       f'<path d="M{x - 9:.1f} {y + 4:.1f} L{x + 7:.1f} {y - 4:.1f}" stroke="{fill}" stroke-width="3.5"/>'
                       f'<circle cx="{x + 8:.1f}" cy="{y - 5:.1f}" r="3" fill="{light}" stroke-width="1.2"/>')
        elif shape == "olives":
            out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="4.5" ry="3.5" fill="{fill}" stroke-width="1.2"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="1.5" fill="{light}" stroke="none"/>')
        elif shape == "citrus":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="8" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{light}" stroke="none"/>'
                       f'<path d="M{x - 5:.1f} {y:.1f} H{x + 5:.1f} M{x:.1f} {y - 5:.1f} V{y + 5:.1f}" stroke="{fill}" '
                       f'stroke-width="1"/>')
        elif shape == "beans":
            out.append(f'<ellipse cx="{x - 3:.1f}" cy="{y:.1f}" rx="3.5" ry="2.3" fill="{fill}" stroke-width="1"/>'
                       f'<ellipse cx="{x + 3:.1f}" cy="{y + 3:.1f}" rx="3.5" ry="2.3" fill="{fill}" stroke-width="1"/>')
        elif shape == "mozzarella":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6.5" fill="{fill}" stroke-width="1.5"/>')
        elif shape == "dollop":
            out.append(f'<path d="M{x - 8:.1f} {y + 4:.1f} Q{x - 8:.1f} {y - 6:.1f} {x:.1f} {y - 7:.1f} '
                       f'Q{x + 8:.1f} {y - 6:.1f} {x + 8:.1f} {y + 4:.1f} Z" fill="{fill}" stroke-width="1.5"/>')
        elif shape == "swirl":
            out.append(f'<path d="M{x - 8:.1f} {y:.1f} Q{x:.1f} {y - 8:.1f} {x + 8:.1f} {y:.1f} Q{x:.1f} {y + 6:.1f} '
                       f'{x - 4:.1f} {y:.1f}" fill="none" stroke="{fill}" stroke-width="3"/>')
        elif shape == "yolk":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x - 2:.1f}" cy="{y - 2:.1f}" r="1.8" fill="{light}" stroke="none"/>')
        elif shape == "mussels":
            out.append(f'<path d="M{x - 9:.1f} {y:.1f} Q{x:.1f} {y - 9:.1f} {x + 9:.1f} {y:.1f} Q{x:.1f} {y + 7:.1f} '
                       f'{x - 9:.1f} {y:.1f} Z" fill="{fill}" stroke-width="1.5" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>'
                       f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="4" ry="2" fill="#f0a070" stroke="none" '
                       f'transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "prawns":
            out.append(f'<path d="M{x - 7:.1f} {y + 3:.1f} Q{x - 8:.1f} {y - 8:.1f} {x + 2:.1f} {y - 7:.1f} '
                       f'Q{x + 9:.1f} {y - 4:.1f} {x + 6:.1f} {y + 4:.1f}" fill="none" stroke="{INK}" stroke-width="7"/>'
                       f'<path d="M{x - 7:.1f} {y + 3:.1f} Q{x - 8:.1f} {y - 8:.1f} {x + 2:.1f} {y - 7:.1f} '
                       f'Q{x + 9:.1f} {y - 4:.1f} {x + 6:.1f} {y + 4:.1f}" fill="none" stroke="{fill}" stroke-width="4.5"/>')
        elif shape == "lobster":
            out.append(f'<path d="M{x - 12:.1f} {y:.1f} Q{x - 10:.1f} {y - 10:.1f} {x + 2:.1f} {y - 9:.1f} '
                       f'L{x + 12:.1f} {y - 12:.1f} L{x + 9:.1f} {y - 3:.1f} L{x + 12:.1f} {y + 2:.1f} '
                       f'Q{x:.1f} {y + 8:.1f} {x - 12:.1f} {y:.1f} Z" fill="{fill}" stroke-width="1.5"/>'
                       f'<path d="M{x - 8:.1f} {y - 3:.1f} Q{x - 4:.1f} {y - 7:.1f} {x + 2:.1f} {y - 6:.1f}" fill="none" '
                       f'stroke="{light}" stroke-width="2"/>')
        elif shape == "anchovies":
            out.append(f'<path d="M{x - 10:.1f} {y:.1f} Q{x:.1f} {y - 5:.1f} {x + 10:.1f} {y:.1f} Q{x:.1f} {y + 4:.1f} '
                       f'{x - 10:.1f} {y:.1f} Z" fill="{fill}" stroke-width="1.2" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "slices":
            out.append(f'<path d="M{x - 9:.1f} {y:.1f} Q{x:.1f} {y - 9:.1f} {x + 9:.1f} {y:.1f} Z" fill="{fill}" '
                       f'stroke-width="1.5" transform="rotate({a:.0f} {x:.1f} {y:.1f})"/>')
        elif shape == "nuts":
            out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="5" ry="4" fill="{fill}" stroke-width="1.2"/>'
                       f'<path d="M{x:.1f} {y - 4:.1f} V{y + 4:.1f}" stroke="{light}" stroke-width="1.2"/>')
        elif shape == "berries":
            out.append("".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="3.5" fill="{fill}" stroke-width="1.2"/>'
                               for dx, dy in [(-3, 0), (3, 0), (0, -4)]))
        elif shape == "strawberries":
            out.append(f'<path d="M{x - 6:.1f} {y - 4:.1f} Q{x:.1f} {y - 8:.1f} {x + 6:.1f} {y - 4:.1f} Q{x + 4:.1f} {y + 6:.1f} '
                       f'{x:.1f} {y + 8:.1f} Q{x - 4:.1f} {y + 6:.1f} {x - 6:.1f} {y - 4:.1f} Z" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x - 2:.1f}" cy="{y:.1f}" r="0.9" fill="#fff1b0" stroke="none"/>'
                       f'<circle cx="{x + 2:.1f}" cy="{y + 3:.1f}" r="0.9" fill="#fff1b0" stroke="none"/>')
        elif shape == "cherries":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="5" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x - 1.5:.1f}" cy="{y - 1.5:.1f}" r="1.4" fill="{light}" stroke="none"/>')
        elif shape == "figs":
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{fill}" stroke-width="1.5"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4" fill="#e05a6a" stroke="none"/>')
        elif shape == "gold":
            out.append(f'<path d="M{x - 5:.1f} {y:.1f} L{x:.1f} {y - 5:.1f} L{x + 5:.1f} {y:.1f} L{x:.1f} {y + 5:.1f} Z" '
                       f'fill="{fill}" stroke-width="1"/>')
        elif shape == "drizzle":
            out.append(f'<path d="M{x - 10:.1f} {y:.1f} Q{x - 5:.1f} {y - 6:.1f} {x:.1f} {y:.1f} T{x + 10:.1f} {y:.1f}" '
                       f'fill="none" stroke="{fill}" stroke-width="2.5"/>')
    return "".join(out)


def _spots(count, rng, cx=64, cy=62, radius=22):
    spots = []
    a0 = rng.uniform(0, 2 * math.pi)
    for i in range(count):
        a = a0 + 2 * math.pi * i / count
        r = radius * (0.55 + 0.45 * ((i * 7) % 5) / 4)
        spots.append((cx + r * math.cos(a), cy + r * 0.8 * math.sin(a)))
    return spots


def _mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * (1 - t)):02x}" for x, y in zip(pa, pb))


def _lighter(c):
    return _mix(c, "#ffffff", 0.6)


def _darker(c):
    return _mix(c, "#3b2417", 0.7)


# Containers other than the plate.
def bowl():
    return "".join(['<ellipse cx="68" cy="70" rx="56" ry="52" fill="#000" fill-opacity="0.22" stroke="none"/>',
                    '<circle cx="64" cy="64" r="52" fill="#4d7ea8"/>',
                    '<circle cx="64" cy="64" r="44" fill="#faf0d7"/>',
                    _hl("M24 46 A44 44 0 0 1 46 22", "#8ab0d0", 4)])


def glass():
    return "".join(['<ellipse cx="68" cy="112" rx="30" ry="6" fill="#000" fill-opacity="0.22" stroke="none"/>',
                    '<path d="M50 110 H78 L72 104 H56 Z" fill="#e8f0f4"/>',
                    '<path d="M62 104 V84 H66 V104 Z" fill="#e8f0f4"/>',
                    '<path d="M34 30 H94 Q94 84 64 86 Q34 84 34 30 Z" fill="#e8f0f4" fill-opacity="0.9"/>'])


def dish(x, y, size, title, ingredients, seed=0):
    """The cooked dish of a recipe (its title, its ingredients' display
    names in the order of its steps), in a size x size cell at (x, y)."""
    rng = random.Random(seed * 7919 + sum(map(ord, title)))
    kind = kind_of(title, ingredients)
    sauce = sauce_of(ingredients, kind)
    body = []
    container = "plate"
    shown = [p for p in ingredients if p in TOPPINGS]
    main = next((p for p in ingredients if p in MEATS or p in BIRDS or p in FISH), None)
    if kind == "pasta":
        body.append(base_pasta(sauce, rng))
    elif kind == "risotto":
        body.append(base_risotto(sauce, rng))
    elif kind == "polenta":
        body.append(base_polenta(sauce if sauce != "#f0b02a" else None, rng))
    elif kind == "soup":
        container = "bowl"
        if "Chicken" in ingredients and sauce is None:
            sauce = "#f0d070"
        body.append(base_soup(sauce, rng))
    elif kind == "mash":
        body.append(base_mash(sauce, rng))
    elif kind == "cream":
        container = "bowl"
        body.append(base_soup(sauce or "#f4e8c8", rng))
    elif kind == "lasagne":
        body.append(base_lasagne(sauce, rng))
        shown = [p for p in shown if p not in ("Tomato", "Mozzarella", "Eggs")]
    elif kind == "ravioli":
        body.append(base_ravioli(sauce, rng))
        shown = [p for p in shown if p not in ("Ricotta", "Eggs")]
    elif kind == "dumplings":
        body.append(base_dumplings(sauce, rng, "#8a4a2e" if "Minced beef" in ingredients else "#e0b870"))
        shown = [p for p in shown if p not in ("Eggs",)]
    elif kind == "meat":
        body.append(base_meat(sauce, rng, MEATS[main], "Griddle" in ingredients or "Stove" in ingredients))
    elif kind == "bird":
        body.append(base_bird(sauce, rng, BIRDS[main]))
    elif kind == "fish":
        if main in ("Salmon", "Tuna"):
            body.append(base_fish(sauce, rng, FISH[main]))
            shown = [p for p in shown if p != main]
        else:
            body.append(base_mussels(sauce, rng))
    elif kind == "mussels":
        body.append(base_mussels(sauce, rng))
    elif kind == "salad":
        body.append(base_salad(sauce, rng))
    elif kind == "caprese":
        body.append(base_caprese(sauce, rng))
        shown = [p for p in shown if p not in ("Tomato", "Mozzarella")]
    elif kind == "cake":
        body.append(base_cake(sauce, rng, "#6b3a1e" if "Cocoa" in ingredients else "#f6ead0"))
        shown = [p for p in shown if p not in ("Cocoa", "Eggs")]
    elif kind == "tart":
        fruit = next((TOPPINGS[p][1] for p in ingredients if p in ("Cherries", "Blueberries", "Raspberries")), None)
        body.append(base_tart(sauce, rng, fruit))
        shown = [p for p in shown if p not in ("Eggs",)]
    elif kind == "strudel":
        body.append(base_strudel(sauce, rng))
        shown = [p for p in shown if p not in ("Apple",)]
    elif kind == "crepes":
        body.append(base_crepes(sauce, rng))
        shown = [p for p in shown if p not in ("Eggs",)]
    elif kind == "omelette":
        body.append(base_omelette(sauce, rng))
        shown = [p for p in shown if p not in ("Eggs",)]
    elif kind == "flatbread":
        body.append(base_flatbread(sauce, rng))
    elif kind == "toast":
        body.append(base_toast(sauce, rng))
    elif kind == "tartare":
        body.append(base_tartare(sauce, rng))
        shown = [p for p in shown if p not in ("Eggs",)]
    elif kind == "tiramisu":
        body.append(base_tiramisu(sauce, rng))
        shown = [p for p in shown if p not in ("Cocoa", "Mascarpone", "Eggs")]
    elif kind in ("pudding", "glass", "drink"):
        container = "glass"
        body.append(base_pudding(sauce, rng))
        shown = [p for p in shown if p not in ("Cream", "Eggs", "Milk", "Vanilla")]
    elif kind in ("pears", "peaches", "figs", "chestnuts"):
        body.append(base_fruit(sauce, rng, kind))
        gone = {"pears": "Pear", "peaches": "Peach", "figs": "Figs", "chestnuts": "Chestnuts"}[kind]
        shown = [p for p in shown if p != gone]
    else:
        body.append(base_vegetables(sauce, rng, ingredients))
    # Onion and garlic cook into rice, soups, pasta sauces and desserts.
    if kind not in ("vegetables", "meat", "bird", "fish", "mussels", "salad", "flatbread", "toast"):
        shown = [p for p in shown if p not in ("Onion", "Garlic", "Shallots")]
    # The toppings: every shown ingredient a few times, bigger pieces fewer.
    if kind in ("vegetables", "mussels", "fish") and not any(p in ("Salmon", "Tuna") for p in ingredients):
        counts = {p: 5 if TOPPINGS[p][0] in ("mussels", "prawns", "lobster", "squid_rings", "discs", "strips",
                                               "florets", "spears", "anchovies", "leaf") else 4 for p in shown}
    else:
        counts = {p: 3 for p in shown}
    total = sum(counts.values())
    spots = _spots(max(total, 1), rng, radius=20 if container != "glass" else 12,
                   cy=62 if container != "glass" else 50)
    rng.shuffle(spots)
    i = 0
    toppings = []
    for p in shown:
        shape, fill, light = TOPPINGS[p]
        toppings.append(topping(shape, fill, light, spots[i:i + counts[p]], rng))
        i += counts[p]
    inner = {"plate": _plate(), "bowl": bowl(), "glass": glass()}[container]
    s = size / 128.0
    return (f'<g transform="translate({x},{y}) scale({s:g})">{_g(inner + "".join(body) + "".join(toppings))}</g>')


def _plate():
    return "".join(['<ellipse cx="68" cy="72" rx="56" ry="52" fill="#000" fill-opacity="0.22" stroke="none"/>',
                    '<circle cx="64" cy="64" r="56" fill="#faf0d7" stroke-width="2.6"/>',
                    '<circle cx="64" cy="64" r="40" fill="#fff8ea" stroke="#d9c7a0" stroke-width="2.6"/>',
                    _hl("M22 46 A46 46 0 0 1 46 20", "#ffffff", 6)])


def covered_dish(width=80, height=30):
    """The pass plate's dish while an order is put together: a copper-handled
    cover over the plate, which says nothing of what is cooked under it."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 80 30">\n'
            + _g('<path d="M14 24 Q14 6 40 5 Q66 6 66 24 Z" fill="#d8d2c4"/>'
                 '<path d="M20 20 Q21 11 32 9" fill="none" stroke="#ffffff" stroke-width="3"/>'
                 '<path d="M52 21 Q58 18 60 12" fill="none" stroke="#aaa296" stroke-width="2.5"/>'
                 '<rect x="10" y="22" width="60" height="5" rx="2.5" fill="#c87533"/>'
                 '<circle cx="40" cy="4" r="3" fill="#c87533"/>')
            + "\n</svg>\n")
