"""The pictures of the kitchen objects beyond the first restaurant: one
64 x 64 SVG per ingredient (devices are larger), in the style of the first
restaurant's hand-drawn pictures: flat fills, a dark brown outline, one
highlight and one shadow stroke, a soft contact shadow, light from the top
left. Used by scripts/make-kitchen-content.
"""
import math

INK = "#3b2417"


def picture(body, width=64, height=64, shadow=None):
    """A whole picture: the outline group and the contact shadow."""
    if shadow is None:
        shadow = (width / 2 + 2, height - 6, width * 0.36, 4.5)
    sx, sy, rx, ry = shadow
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f'  <g stroke="{INK}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round">\n'
            f'    <ellipse cx="{sx:g}" cy="{sy:g}" rx="{rx:g}" ry="{ry:g}" fill="#000" fill-opacity="0.25" stroke="none"/>\n'
            f'{body}\n  </g>\n</svg>\n')


def hl(d, colour, width=3.5):
    """A highlight or shadow stroke without outline."""
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}"/>'


def leaf(x, y, angle, length, fill, width=None):
    width = width if width is not None else length * 0.45
    a = math.radians(angle)
    ex, ey = x + length * math.cos(a), y + length * math.sin(a)
    nx, ny = -math.sin(a) * width / 2, math.cos(a) * width / 2
    mx, my = (x + ex) / 2, (y + ey) / 2
    return (f'<path d="M{x:.1f} {y:.1f} Q{mx + nx * 2:.1f} {my + ny * 2:.1f} {ex:.1f} {ey:.1f} '
            f'Q{mx - nx * 2:.1f} {my - ny * 2:.1f} {x:.1f} {y:.1f} Z" fill="{fill}"/>')


def berries(points, r, fill, light, dot=None):
    out = []
    for x, y in points:
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"/>')
    for x, y in points:
        out.append(f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.3:.1f}" fill="{light}" stroke="none"/>')
        if dot:
            out.append(f'<circle cx="{x + r * 0.3:.1f}" cy="{y + r * 0.45:.1f}" r="{r * 0.18:.1f}" fill="{dot}" stroke="none"/>')
    return "\n".join(out)


def bottle(glass, label, cap, light, label_mark):
    return "\n".join([
        f'<rect x="27" y="2" width="10" height="7" rx="2" fill="{cap}"/>',
        f'<path d="M28 9 H36 V20 Q44 24 44 32 V54 Q44 57 41 57 H23 Q20 57 20 54 V32 Q20 24 28 20 Z" fill="{glass}"/>',
        f'<rect x="22" y="36" width="20" height="14" rx="2" fill="{label}"/>',
        label_mark,
        hl("M24 28 Q23 32 23 34", light),
    ])


def jar(glass_fill, content, lid, light):
    return "\n".join([
        f'<rect x="18" y="10" width="28" height="9" rx="3" fill="{lid}"/>',
        f'<path d="M16 20 H48 Q50 20 50 24 V52 Q50 57 45 57 H19 Q14 57 14 52 V24 Q14 20 16 20 Z" fill="{glass_fill}"/>',
        content,
        hl("M19 26 V44", light),
    ])


def sack(cloth, tie, content, content_light):
    return "\n".join([
        f'<path d="M12 56 Q6 40 16 26 L22 18 L42 18 L48 26 Q58 40 52 56 Z" fill="{cloth}"/>',
        f'<path d="M18 22 Q32 30 46 22 Q40 14 32 16 Q24 14 18 22 Z" fill="{content}"/>',
        f'<path d="M20 30 Q32 35 44 30" fill="none" stroke="{tie}" stroke-width="3.5"/>',
        hl("M17 36 Q15 44 18 50", content_light),
    ])


def fish_body(x0, x1, y, h, fill, belly, light, tail, eye=True):
    """A fish from left (head) to right (tail)."""
    mid = (x0 + x1) / 2
    out = [
        f'<path d="M{x1 - 2} {y} L{x1 + 8} {y - h * 0.8} L{x1 + 8} {y + h * 0.8} Z" fill="{tail}"/>',
        f'<path d="M{x0} {y} Q{mid} {y - h * 1.6} {x1} {y} Q{mid} {y + h * 1.6} {x0} {y} Z" fill="{fill}"/>',
        f'<path d="M{x0 + 6} {y + 2} Q{mid} {y + h * 1.05} {x1 - 6} {y + 2}" fill="none" stroke="{belly}" stroke-width="3"/>',
        hl(f"M{x0 + 8} {y - 3} Q{mid - 4} {y - h * 0.95} {mid + 6} {y - h * 0.9}", light, 2.5),
    ]
    if eye:
        out.append(f'<circle cx="{x0 + 6}" cy="{y - 2}" r="1.8" fill="{INK}" stroke="none"/>')
    return "\n".join(out)


def bird(fill, light, leg="#faf0d7", small=False):
    s = 0.78 if small else 1.0
    return f'''<g transform="translate({32 - 32 * s:.1f},{36 - 36 * s:.1f}) scale({s})">
<path d="M8 36 Q6 20 24 16 Q44 12 54 26 Q60 40 46 48 Q28 54 14 48 Q8 44 8 36 Z" fill="{fill}"/>
{hl("M14 30 Q18 22 28 20", light, 4)}
<path d="M44 46 L54 54 M36 48 L40 58" fill="none" stroke="{INK}" stroke-width="7"/>
<path d="M44 46 L54 54 M36 48 L40 58" fill="none" stroke="{leg}" stroke-width="3.5"/>
</g>'''


def herb(stem, leaves, light, leaf_len=12, leaf_w=6, pairs=4, tie=None):
    out = [f'<path d="M30 58 Q32 36 34 8" fill="none" stroke="{stem}" stroke-width="2.5"/>']
    for i in range(pairs):
        y = 48 - i * 11
        x = 31 + i * 0.8
        out.append(leaf(x, y, -150 + i * 8, leaf_len - i, leaves, leaf_w))
        out.append(leaf(x + 1, y - 4, -30 - i * 8, leaf_len - i, leaves, leaf_w))
    out.append(leaf(34, 10, -95, leaf_len * 0.7, leaves, leaf_w * 0.8))
    out.append(hl("M22 40 Q25 36 29 36 M40 30 Q43 28 46 28", light, 1.5))
    if tie:
        out.append(f'<rect x="24" y="50" width="14" height="5" rx="2" fill="{tie}"/>')
    return "\n".join(out)


# Every drawing: file name -> SVG text.
def drawings():
    d = {}

    # -- Fruit and vegetables --------------------------------------------
    d["lemon"] = picture("\n".join([
        '<path d="M6 34 Q8 28 14 26 Q24 12 40 16 Q52 18 56 28 Q60 32 58 36 Q52 38 50 42 Q40 54 24 50 Q12 46 10 40 Q4 38 6 34 Z" fill="#f2d03b"/>',
        hl("M18 28 Q24 20 34 20", "#fbeea0", 4),
        hl("M36 48 Q46 46 50 40", "#c9a623", 3),
        leaf(44, 17, -60, 14, "#3c823c", 7)]))
    d["potato"] = picture("\n".join([
        '<path d="M8 36 Q6 22 22 18 Q36 14 48 20 Q60 26 56 40 Q52 52 34 52 Q12 52 8 36 Z" fill="#c9a063"/>',
        hl("M14 30 Q18 22 28 21", "#e6c98e", 4),
        hl("M40 48 Q50 46 53 38", "#9c7840", 3),
        '<g fill="#8a6a3a" stroke="none"><circle cx="26" cy="34" r="1.6"/><circle cx="40" cy="30" r="1.4"/><circle cx="34" cy="42" r="1.6"/><circle cx="46" cy="38" r="1.2"/></g>']))
    d["celery"] = picture("\n".join([
        '<path d="M20 58 L16 22 L22 22 L28 58 Z" fill="#9bc25a"/>',
        '<path d="M28 58 L26 18 L34 18 L36 58 Z" fill="#8ab84e"/>',
        '<path d="M36 58 L40 22 L46 22 L44 58 Z" fill="#9bc25a"/>',
        leaf(18, 22, -120, 14, "#4a9a46", 8), leaf(30, 18, -90, 14, "#3c823c", 8), leaf(44, 22, -60, 14, "#4a9a46", 8),
        hl("M20 30 L23 52 M30 26 L31 52", "#cfe69a", 1.8)]))
    d["leek"] = picture("\n".join([
        '<path d="M8 46 Q8 40 14 40 L38 36 L40 46 L14 50 Q8 50 8 46 Z" fill="#f4efd8"/>',
        '<path d="M38 36 L58 14 L62 20 L44 42 Z" fill="#3c823c"/>',
        '<path d="M38 38 L52 8 L58 10 L42 44 Z" fill="#5aa04a"/>',
        '<path d="M36 36 L40 46" fill="none" stroke="#b9d47a" stroke-width="4"/>',
        '<path d="M8 44 L4 46 M8 46 L4 50 M9 48 L6 52" fill="none" stroke="#c9b88a" stroke-width="1.5"/>',
        hl("M14 43 L34 39", "#ffffff", 2.5)]))
    d["fennel"] = picture("\n".join([
        '<path d="M24 22 L20 6 M32 22 L32 4 M40 22 L44 6" fill="none" stroke="#6fae4a" stroke-width="4"/>',
        '<path d="M18 8 Q14 4 18 2 M30 4 Q28 0 34 1 M44 6 Q48 2 50 6" fill="none" stroke="#8bc35a" stroke-width="2"/>',
        '<path d="M20 22 Q10 34 14 46 Q20 56 32 56 Q44 56 50 46 Q54 34 44 22 Z" fill="#eef3d2"/>',
        '<path d="M26 24 Q22 40 28 54 M38 24 Q42 40 36 54" fill="none" stroke="#c5d49a" stroke-width="2"/>',
        hl("M17 38 Q18 30 22 26", "#ffffff", 3)]))
    d["artichoke"] = picture("\n".join([
        '<path d="M30 50 L30 60" fill="none" stroke="#5b7a3a" stroke-width="5"/>',
        '<path d="M12 34 Q14 14 32 8 Q50 14 52 34 Q50 52 32 52 Q14 52 12 34 Z" fill="#6f9a4a"/>',
        '<path d="M18 40 Q24 30 32 40 Q40 30 46 40 M16 30 Q24 20 32 30 Q40 20 48 30 M22 20 Q28 14 32 20 Q36 14 42 20" fill="none" stroke="#3f6a2e" stroke-width="2"/>',
        '<path d="M18 40 Q24 46 32 40 Q40 46 46 40" fill="none" stroke="#8a5a8a" stroke-width="2"/>',
        hl("M18 28 Q20 20 26 16", "#a9cf7a", 3)]))
    d["olives"] = picture("\n".join([
        '<path d="M8 44 Q8 56 32 56 Q56 56 56 44 Z" fill="#faf0d7"/>',
        '<ellipse cx="22" cy="38" rx="8" ry="10" fill="#6f7a2a" transform="rotate(-20 22 38)"/>',
        '<ellipse cx="40" cy="38" rx="8" ry="10" fill="#7a8b3a" transform="rotate(15 40 38)"/>',
        '<ellipse cx="31" cy="28" rx="8" ry="10" fill="#56602a"/>',
        '<g fill="#d6402f"><circle cx="22" cy="35" r="2.5"/><circle cx="40" cy="35" r="2.5"/><circle cx="31" cy="25" r="2.5"/></g>',
        hl("M10 48 Q20 52 32 52", "#ffffff", 2)]))
    d["pumpkin"] = picture("\n".join([
        '<path d="M30 16 Q28 8 34 4" fill="none" stroke="#5b7a3a" stroke-width="4"/>',
        '<path d="M32 16 Q10 12 6 34 Q6 54 32 54 Q58 54 58 34 Q54 12 32 16 Z" fill="#e08a2e"/>',
        '<path d="M32 16 Q20 34 32 54 Q44 34 32 16 M18 18 Q10 36 20 52 M46 18 Q54 36 44 52" fill="none" stroke="#b0651e" stroke-width="2"/>',
        hl("M12 30 Q14 22 22 20", "#f6b868", 4)]))
    d["broccoli"] = picture("\n".join([
        '<path d="M26 36 L24 56 H38 L36 36 Z" fill="#8bc35a"/>',
        '<g fill="#3c823c"><circle cx="18" cy="30" r="10"/><circle cx="44" cy="30" r="10"/><circle cx="31" cy="20" r="12"/><circle cx="31" cy="34" r="9"/></g>',
        '<g fill="#2e6a2e" stroke="none"><circle cx="22" cy="34" r="2"/><circle cx="40" cy="26" r="2"/><circle cx="30" cy="16" r="2"/><circle cx="46" cy="34" r="1.6"/></g>',
        hl("M12 26 Q14 22 18 21 M24 14 Q28 10 33 10", "#7cc070", 3)]))
    d["asparagus"] = picture("\n".join([
        '<path d="M18 58 L24 12 L29 12 L25 58 Z" fill="#6fae4a"/>',
        '<path d="M27 58 L32 8 L37 8 L34 58 Z" fill="#5a9a40"/>',
        '<path d="M36 58 L40 14 L45 14 L43 58 Z" fill="#6fae4a"/>',
        '<path d="M23 12 Q26 4 30 12 Z M31 8 Q34 0 38 8 Z M39 14 Q42 6 46 14 Z" fill="#7a6a9a"/>',
        '<rect x="16" y="40" width="30" height="6" rx="2" fill="#d6402f"/>',
        hl("M25 20 L23 36", "#a9cf7a", 1.8)]))
    d["cabbage"] = picture("\n".join([
        '<path d="M32 10 Q56 10 58 32 Q58 54 32 56 Q6 54 6 32 Q8 10 32 10 Z" fill="#9cc36a"/>',
        '<path d="M32 18 Q48 20 48 34 Q46 48 32 48 Q18 48 16 34 Q16 20 32 18 Z" fill="#c5e08f"/>',
        '<path d="M32 18 V48 M32 34 L20 26 M32 34 L44 26 M32 42 L22 38 M32 42 L42 38" fill="none" stroke="#7aa650" stroke-width="1.5"/>',
        hl("M10 28 Q14 16 24 13", "#d8eeb0", 3)]))
    d["radicchio"] = picture("\n".join([
        '<path d="M32 10 Q56 12 56 34 Q54 54 32 56 Q10 54 8 34 Q8 12 32 10 Z" fill="#9a2a4a"/>',
        '<path d="M32 56 V20 M32 30 L18 22 M32 30 L46 22 M32 40 L14 34 M32 40 L50 34 M32 50 L18 46 M32 50 L46 46" fill="none" stroke="#f4efe0" stroke-width="2.2"/>',
        hl("M12 28 Q16 16 26 13", "#c7577a", 3)]))
    d["cucumber"] = picture("\n".join([
        '<path d="M6 40 Q4 32 12 28 L48 14 Q58 12 60 20 Q62 28 54 32 L18 48 Q8 50 6 40 Z" fill="#3f7a34"/>',
        '<g fill="#2c5a24" stroke="none"><circle cx="20" cy="38" r="1.3"/><circle cx="30" cy="32" r="1.3"/><circle cx="40" cy="28" r="1.3"/><circle cx="50" cy="22" r="1.3"/><circle cx="26" cy="42" r="1.3"/><circle cx="44" cy="33" r="1.3"/></g>',
        hl("M12 32 L46 18", "#7cb46a", 3),
        '<path d="M60 20 L63 18" fill="none" stroke="#6b5a2a" stroke-width="2"/>']))
    d["lettuce"] = picture("\n".join([
        '<path d="M10 40 Q4 24 18 18 Q22 6 34 10 Q46 6 50 18 Q62 24 54 40 Q50 54 32 54 Q14 54 10 40 Z" fill="#8bc35a"/>',
        '<path d="M18 30 Q24 22 32 26 Q40 22 46 30 Q44 44 32 46 Q20 44 18 30 Z" fill="#b8e07a"/>',
        '<path d="M10 40 Q16 34 20 40 Q26 34 32 40 Q38 34 44 40 Q48 34 54 40" fill="none" stroke="#5a9a40" stroke-width="2"/>',
        hl("M14 24 Q18 18 24 17", "#d8f0a8", 3)]))
    d["red_onion"] = picture("\n".join([
        '<path d="M32 8 Q34 14 40 18 Q56 24 54 40 Q52 54 32 54 Q12 54 10 40 Q8 24 24 18 Q30 14 32 8 Z" fill="#8a2f5a"/>',
        '<path d="M32 18 Q22 34 32 52 M32 18 Q42 34 32 52" fill="none" stroke="#c46a9a" stroke-width="1.8"/>',
        hl("M16 30 Q18 24 24 22", "#c98ab0", 3.5),
        '<path d="M28 54 L26 58 M32 54 V59 M36 54 L38 58" fill="none" stroke="#c9b88a" stroke-width="1.5"/>']))
    d["corn"] = picture("\n".join([
        '<path d="M16 58 Q8 40 18 16 Q22 30 26 52 Z" fill="#7ab04a"/>',
        '<path d="M48 58 Q56 40 46 16 Q42 30 38 52 Z" fill="#6a9a3e"/>',
        '<path d="M24 56 Q20 30 32 6 Q44 30 40 56 Z" fill="#f2c43b"/>',
        '<path d="M26 44 H38 M25 36 H39 M26 28 H38 M28 20 H36 M32 10 V54" fill="none" stroke="#c99a1f" stroke-width="1.5"/>',
        hl("M27 48 Q26 34 30 16", "#fbe58a", 2.5)]))
    d["beans"] = picture("\n".join([
        '<path d="M8 40 Q8 56 32 56 Q56 56 56 40 Z" fill="#c87533"/>',
        hl("M12 46 Q20 52 30 52", "#e8a868", 2.5),
        '<g fill="#e6d2b8">' + "".join(f'<ellipse cx="{x}" cy="{y}" rx="6" ry="4" transform="rotate({r} {x} {y})"/>'
                                         for x, y, r in [(20, 36, -20), (32, 34, 10), (44, 37, 30), (26, 28, 40), (38, 27, -30)]) + '</g>',
        '<g fill="#a8452f" stroke="none"><circle cx="19" cy="35" r="1.5"/><circle cx="33" cy="34" r="1.6"/><circle cx="44" cy="36" r="1.5"/><circle cx="27" cy="27" r="1.3"/><circle cx="38" cy="27" r="1.4"/></g>']))
    d["chickpeas"] = picture("\n".join([
        '<path d="M8 40 Q8 56 32 56 Q56 56 56 40 Z" fill="#4d7ea8"/>',
        hl("M12 46 Q20 52 30 52", "#8ab2d4", 2.5),
        berries([(18, 36), (28, 34), (38, 35), (47, 38), (23, 27), (33, 25), (42, 28)], 5.2, "#e6c27a", "#f6e2b0")]))
    d["apple"] = picture("\n".join([
        '<path d="M32 16 Q42 10 50 16 Q60 26 54 42 Q48 56 38 54 Q34 52 32 54 Q28 56 24 54 Q10 50 8 34 Q8 18 20 14 Q28 12 32 16 Z" fill="#c8302a"/>',
        '<path d="M32 16 Q32 10 35 5" fill="none" stroke="#6b4a2a" stroke-width="2.5"/>',
        leaf(35, 9, -20, 12, "#3c823c", 6),
        hl("M14 28 Q16 20 24 18", "#f08a76", 4), hl("M44 48 Q52 42 53 34", "#8f2420", 3)]))
    d["pear"] = picture("\n".join([
        '<path d="M32 8 Q40 10 40 22 Q40 28 46 34 Q54 44 46 52 Q40 58 32 58 Q24 58 18 52 Q10 44 18 34 Q24 28 24 22 Q24 10 32 8 Z" fill="#c8c84a"/>',
        '<path d="M32 8 Q33 4 36 2" fill="none" stroke="#6b4a2a" stroke-width="2.5"/>',
        hl("M20 40 Q22 34 26 32", "#eaea9a", 4), hl("M40 54 Q48 50 49 44", "#9a9a30", 3)]))
    d["chestnuts"] = picture("\n".join([
        '<path d="M6 40 Q6 24 20 22 Q30 22 34 32 Q34 48 20 50 Q8 50 6 40 Z" fill="#7a3f1e"/>',
        '<path d="M30 36 Q32 20 46 18 Q58 20 58 36 Q56 50 44 50 Q32 50 30 36 Z" fill="#8a4a24"/>',
        '<path d="M8 42 Q18 46 32 42 M32 40 Q44 46 57 40" fill="none" stroke="#d9b98a" stroke-width="3"/>',
        hl("M12 30 Q14 26 20 25 M38 24 Q42 21 47 21", "#b87a50", 2.5)]))
    d["walnuts"] = picture("\n".join([
        '<path d="M8 38 Q6 22 22 20 Q34 20 34 36 Q34 50 20 50 Q8 50 8 38 Z" fill="#c9a06a"/>',
        '<path d="M30 36 Q30 18 46 18 Q60 20 58 36 Q56 52 44 52 Q30 52 30 36 Z" fill="#d4ac74"/>',
        '<path d="M21 20 Q18 35 21 50 M44 18 Q41 35 44 52 M12 30 Q16 34 14 40 M50 26 Q54 30 52 38" fill="none" stroke="#8a6a3a" stroke-width="1.6"/>',
        hl("M12 28 Q14 24 18 23 M34 26 Q36 22 40 21", "#ecd2a4", 2.5)]))
    d["blueberries"] = picture(berries([(18, 44), (30, 46), (42, 44), (24, 34), (36, 34), (48, 34), (30, 24), (16, 32)],
                                       6.5, "#3a4a8a", "#8a9ad4", dot="#1e2650"))
    d["beetroot"] = picture("\n".join([
        leaf(30, 20, -120, 16, "#3c823c", 9), leaf(33, 20, -70, 16, "#4a9a46", 9),
        '<path d="M30 20 L26 6 M33 20 L40 6" fill="none" stroke="#9a2a4a" stroke-width="2"/>',
        '<path d="M32 20 Q52 20 52 38 Q50 52 34 54 L32 60 L30 54 Q14 52 12 38 Q12 20 32 20 Z" fill="#8a1f3a"/>',
        hl("M17 34 Q19 26 26 24", "#c4577a", 4)]))
    d["turnip"] = picture("\n".join([
        leaf(30, 20, -120, 16, "#4a9a46", 8), leaf(33, 20, -65, 16, "#3c823c", 8),
        '<path d="M32 20 Q54 22 52 40 Q48 52 34 54 L32 60 L30 54 Q16 52 12 40 Q10 22 32 20 Z" fill="#f4efe0"/>',
        '<path d="M32 20 Q54 22 52 34 Q32 38 12 34 Q10 22 32 20 Z" fill="#9a5aa0"/>',
        hl("M16 40 Q18 46 24 49", "#ffffff", 3)]))
    d["porcini"] = picture("\n".join([
        '<path d="M20 32 Q16 46 22 56 H42 Q48 46 44 32 Z" fill="#f1e2c0"/>',
        '<path d="M6 32 Q8 10 32 8 Q56 10 58 32 Q50 36 32 36 Q14 36 6 32 Z" fill="#7a4a24"/>',
        hl("M14 24 Q18 16 28 13", "#b07a4a", 4),
        hl("M24 40 Q22 48 26 54", "#ffffff", 2.5)]))
    d["cranberries"] = picture(berries([(18, 44), (30, 45), (42, 44), (24, 34), (36, 34), (48, 36), (30, 24), (14, 34)],
                                       6, "#b8203a", "#f08a96"))
    d["strawberries"] = picture("\n".join([
        '<path d="M16 24 Q4 26 8 38 Q12 50 22 56 Q32 50 34 38 Q36 26 24 24 Z" fill="#d6402f"/>',
        '<path d="M36 22 Q26 24 30 36 Q34 48 44 54 Q54 46 56 34 Q58 22 46 22 Z" fill="#e0483a"/>',
        '<path d="M14 24 L20 18 L22 24 L28 20 L26 26 Z M38 22 L42 14 L46 22 L52 18 L50 24 Z" fill="#3c823c"/>',
        '<g fill="#f8e19c" stroke="none">' + "".join(f'<circle cx="{x}" cy="{y}" r="1"/>' for x, y in
                                                      [(14, 32), (20, 30), (18, 40), (24, 46), (26, 36), (38, 30), (44, 28), (42, 40), (48, 36), (46, 46)]) + '</g>',
        hl("M10 32 Q11 28 14 27", "#f08a76", 2.5)]))
    d["peach"] = picture("\n".join([
        '<path d="M32 14 Q56 12 56 36 Q54 56 32 56 Q10 56 8 36 Q8 12 32 14 Z" fill="#f0a060"/>',
        '<path d="M32 14 Q40 30 36 54 Q50 50 54 36 Q52 22 42 16 Z" fill="#e0604a" stroke="none"/>',
        '<path d="M32 14 Q40 30 36 54" fill="none"/>',
        leaf(33, 14, -40, 13, "#3c823c", 6),
        hl("M14 30 Q16 22 24 19", "#fcd2a0", 4)]))
    d["orange"] = picture("\n".join([
        '<circle cx="32" cy="34" r="22" fill="#ec8a23"/>',
        '<g fill="#c96a14" stroke="none"><circle cx="36" cy="30" r="1"/><circle cx="42" cy="38" r="1"/><circle cx="28" cy="44" r="1"/><circle cx="22" cy="34" r="1"/><circle cx="40" cy="46" r="1"/></g>',
        leaf(33, 12, -30, 13, "#3c823c", 6),
        '<circle cx="32" cy="12" r="2" fill="#6b5a2a"/>',
        hl("M15 28 Q17 20 25 16", "#f8c27a", 4), hl("M42 52 Q50 46 53 38", "#b85a10", 3)]))
    d["figs"] = picture("\n".join([
        '<path d="M20 10 Q22 20 28 26 Q38 36 32 48 Q26 58 16 56 Q4 52 6 38 Q8 28 14 22 Q18 16 20 10 Z" fill="#6a3a6a"/>',
        '<path d="M44 20 Q58 26 58 40 Q56 56 44 56 Q30 56 30 40 Q30 26 44 20 Z" fill="#6a3a6a"/>',
        '<path d="M44 27 Q54 31 54 40 Q52 52 44 52 Q34 52 34 40 Q34 31 44 27 Z" fill="#d6405a"/>',
        '<g fill="#f8e19c" stroke="none"><circle cx="40" cy="38" r="1"/><circle cx="46" cy="42" r="1"/><circle cx="42" cy="46" r="1"/><circle cx="48" cy="36" r="1"/></g>',
        hl("M10 34 Q12 28 16 26", "#9a6a9a", 3)]))
    d["cherries"] = picture("\n".join([
        '<path d="M20 42 Q26 20 40 8 Q42 24 44 40" fill="none" stroke="#5b7a3a" stroke-width="2.5"/>',
        leaf(40, 8, 10, 14, "#3c823c", 7),
        '<circle cx="20" cy="46" r="10" fill="#b01e2e"/><circle cx="44" cy="44" r="10" fill="#c0222f"/>',
        hl("M14 42 Q15 38 19 37 M38 40 Q39 36 43 35", "#f08a8a", 2.5)]))
    d["melon"] = picture("\n".join([
        '<path d="M32 12 Q58 12 58 34 Q56 56 32 56 Q8 56 6 34 Q6 12 32 12 Z" fill="#8ab84e"/>',
        '<path d="M32 12 Q24 34 32 56 M32 12 Q40 34 32 56 M16 16 Q10 36 18 52 M48 16 Q54 36 46 52" fill="none" stroke="#3c7a34" stroke-width="3"/>',
        hl("M12 28 Q14 20 22 16", "#cfe69a", 3.5)]))
    d["raspberries"] = picture("\n".join([
        leaf(30, 14, -140, 10, "#3c823c", 6), leaf(32, 14, -40, 10, "#3c823c", 6),
        '<path d="M32 14 Q50 16 50 34 Q48 52 32 54 Q16 52 14 34 Q14 16 32 14 Z" fill="#d63a5a"/>',
        '<g fill="#e8607a">' + "".join(f'<circle cx="{x}" cy="{y}" r="4"/>' for x, y in
                                        [(24, 24), (32, 22), (40, 24), (20, 34), (28, 32), (36, 32), (44, 34), (24, 43), (32, 42), (40, 43), (32, 50)]) + '</g>',
        hl("M20 28 Q22 23 26 22", "#f8a8b8", 2)]))
    d["shallot"] = picture("\n".join([
        '<path d="M22 10 Q24 18 30 22 Q40 30 36 44 Q32 56 22 56 Q10 56 8 44 Q6 30 16 22 Q20 18 22 10 Z" fill="#b8705a"/>',
        '<path d="M42 18 Q44 24 48 28 Q58 36 54 48 Q50 56 42 56 Q32 56 32 46 Q32 34 38 28 Q40 24 42 18 Z" fill="#c9826a"/>',
        hl("M12 36 Q13 30 18 27 M38 38 Q39 33 42 31", "#e6b09a", 3)]))
    d["pistachios"] = picture("\n".join([
        '<path d="M8 42 Q8 56 32 56 Q56 56 56 42 Z" fill="#faf0d7"/>',
        '<g fill="#e6d2a8">' + "".join(f'<ellipse cx="{x}" cy="{y}" rx="8" ry="6" transform="rotate({r} {x} {y})"/>'
                                        for x, y, r in [(18, 38, -20), (32, 36, 10), (46, 38, 25), (25, 28, 30), (40, 27, -25)]) + '</g>',
        '<g fill="#8bc35a">' + "".join(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="3" transform="rotate({r} {x} {y})"/>'
                                        for x, y, r in [(19, 37, -20), (33, 35, 10), (46, 37, 25), (26, 27, 30), (40, 26, -25)]) + '</g>',
        hl("M12 48 Q20 52 30 52", "#ffffff", 2)]))
    d["truffle"] = picture("\n".join([
        '<path d="M14 36 Q10 20 24 16 Q32 10 42 16 Q56 20 52 36 Q52 50 38 52 Q30 56 22 52 Q12 48 14 36 Z" fill="#3e2a22"/>',
        '<g fill="#5a4034" stroke="none">' + "".join(f'<circle cx="{x}" cy="{y}" r="1.6"/>' for x, y in
                                                      [(22, 26), (30, 22), (40, 24), (46, 32), (20, 38), (28, 34), (38, 36), (30, 46), (42, 44)]) + '</g>',
        hl("M18 28 Q20 22 26 20", "#7a5a4a", 3),
        leaf(48, 48, -30, 12, "#3c823c", 6)]))

    # -- Herbs and spices --------------------------------------------------
    # Thyme: a tied bunch of three sprigs of small leaves.
    sprigs = []
    for dx, rot in ((-10, -14), (10, 14), (0, 0)):
        sprigs.append(f'<g transform="rotate({rot} 31 56) translate({dx} 0)">' +
                      herb("#6b5a2a", "#5a8a4a", "#a9cf7a", leaf_len=9, leaf_w=5, pairs=4) + '</g>')
    d["thyme"] = picture("\n".join(sprigs + ['<rect x="22" y="48" width="18" height="6" rx="2" fill="#d6402f"/>']))
    d["sage"] = picture(herb("#6b7a4a", "#8aa07a", "#c6d8b6", leaf_len=15, leaf_w=8, pairs=3))
    d["parsley"] = picture("\n".join([
        '<path d="M28 58 Q28 40 22 24 M32 58 Q32 36 34 18 M36 58 Q38 40 46 26" fill="none" stroke="#4a8a3a" stroke-width="2.5"/>',
        '<g fill="#3c823c">' + "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in
                                        [(20, 20, 6), (16, 26, 5), (25, 17, 5), (34, 14, 7), (30, 10, 5), (40, 12, 5), (46, 22, 6), (50, 28, 5), (42, 26, 5)]) + '</g>',
        hl("M15 22 Q17 18 21 17 M30 11 Q33 8 37 9", "#7cc070", 2)]))
    d["mint"] = picture("\n".join([
        '<path d="M32 58 Q32 36 32 12" fill="none" stroke="#4a8a3a" stroke-width="3"/>',
        leaf(31, 46, -160, 16, "#4aa05a", 11), leaf(33, 46, -20, 16, "#4aa05a", 11),
        leaf(31, 32, -150, 14, "#5ab06a", 10), leaf(33, 32, -30, 14, "#5ab06a", 10),
        leaf(32, 18, -90, 12, "#6ac07a", 9),
        hl("M20 42 Q24 40 28 42 M40 42 Q44 40 46 42", "#b0e6b8", 1.5)]))
    d["bay_leaves"] = picture("\n".join([
        leaf(10, 50, -40, 38, "#6f8a3a", 14),
        leaf(20, 54, -15, 38, "#7a9a44", 13),
        '<path d="M12 48 L38 26 M22 52 L54 44" fill="none" stroke="#a9c070" stroke-width="1.5"/>']))
    # Saffron: a jar of deep red threads, curled every way, with a gold band.
    threads = "".join(
        f'<path d="M{x} {y} q{dx / 2:g} {-3 if i % 2 else 3} {dx} {dy}" fill="none" stroke="{c}" stroke-width="2.2"/>'
        for i, (x, y, dx, dy, c) in enumerate([
            (18, 52, 9, -3, "#b8301f"), (25, 54, 8, -5, "#e0602a"), (33, 53, 9, -2, "#b8301f"),
            (40, 51, 7, 3, "#d6402f"), (19, 46, 8, 4, "#d6402f"), (27, 47, 10, -2, "#b8301f"),
            (36, 45, 8, 4, "#e0602a"), (21, 41, 9, -1, "#e0602a"), (31, 40, 9, 3, "#d6402f"),
            (39, 41, 7, -4, "#b8301f"), (26, 36, 8, 2, "#b8301f"), (34, 35, 7, 3, "#e0602a")]))
    d["saffron"] = picture(jar("#f4efe6", f'<g stroke-linecap="round">{threads}</g>'
                               '<rect x="14" y="22" width="36" height="7" fill="#e8b83a"/>', "#c87533", "#ffffff"))
    d["capers"] = picture(jar("#e8eed6", berries([(24, 48), (32, 50), (40, 48), (28, 40), (36, 40), (32, 31)], 4.2, "#6f8a3a", "#b5c46a"),
                              "#3c823c", "#ffffff"))
    d["mint"] = d["mint"]
    d["cinnamon"] = picture("\n".join([
        '<path d="M8 44 L46 14 L54 22 L16 52 Z" fill="#a0522d"/>',
        '<path d="M14 50 L52 20 L56 26 L18 56 Z" fill="#8a4424"/>',
        '<ellipse cx="50" cy="18" rx="5" ry="3.5" fill="#c87a4a" transform="rotate(-38 50 18)"/>',
        '<path d="M49 17 Q51 15 52 18" fill="none" stroke="#6a3418" stroke-width="1.5"/>',
        hl("M14 42 L42 20", "#d09a6a", 2.5),
        '<rect x="26" y="30" width="8" height="16" rx="2" fill="#d6402f" transform="rotate(-38 30 38)"/>']))
    d["juniper"] = picture("\n".join([
        '<path d="M10 54 Q26 34 54 18" fill="none" stroke="#5b4a2a" stroke-width="3"/>',
        '<path d="M18 46 L12 38 M26 38 L22 28 M36 30 L34 20 M46 23 L46 12 M22 42 L30 48 M32 34 L42 38 M42 27 L52 30" fill="none" stroke="#4a7a5a" stroke-width="2"/>',
        berries([(18, 36), (28, 28), (40, 20), (28, 46), (40, 40), (50, 32)], 5, "#34406a", "#8a96c4")]))
    d["vanilla"] = picture("\n".join([
        '<path d="M10 50 Q30 30 52 8 L56 10 Q34 34 14 54 Z" fill="#3e2a1e"/>',
        '<path d="M16 54 Q36 34 56 16 L58 20 Q40 38 20 58 Z" fill="#4a3222"/>',
        leaf(38, 48, -10, 16, "#f4efe0", 10), leaf(38, 48, -80, 14, "#f6e8b0", 9), leaf(38, 48, 60, 12, "#f4efe0", 9),
        '<circle cx="38" cy="48" r="2.5" fill="#e8b83a"/>',
        hl("M14 48 Q30 32 48 14", "#7a5a44", 1.5)]))
    d["cocoa"] = picture("\n".join([
        '<path d="M14 18 H50 V54 Q50 57 47 57 H17 Q14 57 14 54 Z" fill="#6a3a24"/>',
        '<rect x="12" y="12" width="40" height="8" rx="2" fill="#c87533"/>',
        '<rect x="18" y="28" width="28" height="18" rx="2" fill="#faf0d7"/>',
        '<ellipse cx="32" cy="37" rx="8" ry="5" fill="#7a3f1e"/>',
        '<path d="M32 33 V41" fill="none" stroke="#4a2814" stroke-width="1.2"/>',
        hl("M18 22 V52", "#9a5a3a", 2.5)]))
    d["gold_leaf"] = picture("\n".join([
        '<path d="M10 22 L42 14 L50 44 L18 52 Z" fill="#faf0d7"/>',
        '<path d="M14 26 L40 20 L46 42 L20 48 Z" fill="#e8b83a"/>',
        '<path d="M20 30 L36 26 M22 38 L40 34" fill="none" stroke="#fff1b0" stroke-width="2.5"/>',
        '<path d="M46 10 L48 4 L50 10 L56 12 L50 14 L48 20 L46 14 L40 12 Z" fill="#f8e19c"/>']))
    d["honey"] = picture("\n".join([
        jar("#f0b030", '<path d="M16 34 Q32 30 48 34" fill="none" stroke="#fbe58a" stroke-width="2"/>', "#96582a", "#fde6a0"),
        '<rect x="20" y="36" width="24" height="12" rx="2" fill="#faf0d7"/>',
        '<path d="M26 40 L30 38 L34 40 L34 44 L30 46 L26 44 Z M34 40 L38 38 L42 40" fill="none" stroke="#c87533" stroke-width="1.5"/>']))

    # -- Pantry, dairy, drinks ---------------------------------------------
    d["rice"] = picture(sack("#e6d2a8", "#96582a", "#fbf6ea", "#f4e8c8") +
                        '\n<g fill="#ffffff" stroke="#c9b88a" stroke-width="1">' +
                        "".join(f'<ellipse cx="{x}" cy="{y}" rx="2.6" ry="1.4" transform="rotate({r} {x} {y})"/>'
                                for x, y, r in [(26, 21, 20), (32, 19, -10), (38, 21, 30), (29, 24, -30)]) + '</g>')
    d["flour"] = picture(sack("#f4efe0", "#4d7ea8", "#ffffff", "#ffffff") +
                         '\n<path d="M32 54 V38" fill="none" stroke="#c9a063" stroke-width="2"/>' +
                         "".join(leaf(32, 44 - i * 5, a, 6, "#e6c27a", 3.5) for i in range(2) for a in (-140, -40)))
    d["butter"] = picture("\n".join([
        '<path d="M6 40 L22 28 L58 32 L42 46 Z" fill="#fbe58a"/>',
        '<path d="M6 40 L42 46 L42 54 L6 48 Z" fill="#f2c94a"/>',
        '<path d="M42 46 L58 32 L58 40 L42 54 Z" fill="#d9a930"/>',
        '<path d="M22 46 L36 30 L50 32 L38 50 Z" fill="#faf0d7" stroke="none"/>',
        hl("M12 40 L24 31", "#fff8d0", 2.5)]))
    d["lasagne"] = picture("\n".join([
        '<path d="M6 44 Q14 40 22 44 Q30 48 38 44 Q46 40 54 44 L58 52 Q50 48 42 52 Q34 56 26 52 Q18 48 10 52 Z" fill="#e6b84a"/>',
        '<path d="M8 34 Q16 30 24 34 Q32 38 40 34 Q48 30 56 34 L58 42 Q50 38 42 42 Q34 46 26 42 Q18 38 10 42 Z" fill="#f2c95a"/>',
        '<path d="M10 24 Q18 20 26 24 Q34 28 42 24 Q50 20 58 24 L58 32 Q50 28 42 32 Q34 36 26 32 Q18 28 12 32 Z" fill="#f8d870"/>',
        hl("M16 25 Q22 23 28 26", "#fdf0b0", 2)]))
    d["mozzarella"] = picture("\n".join([
        '<path d="M6 44 Q8 56 32 56 Q56 56 58 44 Z" fill="#4d7ea8"/>',
        '<circle cx="24" cy="36" r="12" fill="#fbfbf4"/>',
        '<circle cx="42" cy="38" r="11" fill="#f4f4ea"/>',
        leaf(36, 26, -50, 12, "#3c823c", 7),
        hl("M16 32 Q18 27 23 26", "#ffffff", 3), hl("M46 46 Q51 43 52 38", "#d8d8c8", 2.5)]))
    d["ricotta"] = picture("\n".join([
        '<path d="M12 34 L18 56 H46 L52 34 Z" fill="#d9b98a"/>',
        '<path d="M14 38 L50 38 M16 46 L48 46 M22 34 L24 56 M32 34 V56 M42 34 L40 56" fill="none" stroke="#a8804a" stroke-width="1.5"/>',
        '<path d="M10 34 Q12 18 32 16 Q52 18 54 34 Z" fill="#fbf8ee"/>',
        hl("M16 28 Q20 22 28 20", "#ffffff", 3),
        '<g fill="#e6dcc4" stroke="none"><circle cx="36" cy="26" r="1.5"/><circle cx="44" cy="30" r="1.5"/><circle cx="26" cy="30" r="1.2"/></g>']))
    d["mascarpone"] = picture("\n".join([
        '<path d="M12 26 H52 L48 54 Q48 57 45 57 H19 Q16 57 16 54 Z" fill="#faf0d7"/>',
        '<ellipse cx="32" cy="26" rx="20" ry="6" fill="#4d7ea8"/>',
        '<rect x="20" y="36" width="24" height="10" rx="2" fill="#4d7ea8"/>',
        '<path d="M24 41 H40" fill="none" stroke="#faf0d7" stroke-width="2"/>',
        hl("M18 30 L20 52", "#ffffff", 2.5)]))
    d["white_wine"] = picture(bottle("#9aa84a", "#faf0d7", "#e8b83a", "#d4dc90",
                                     '<path d="M26 43 Q32 38 38 43" fill="none" stroke="#c8a030" stroke-width="2"/>'))
    d["red_wine"] = picture(bottle("#5a1e2a", "#faf0d7", "#8a1f3a", "#9a4a5a",
                                   '<circle cx="32" cy="43" r="3.5" fill="#8a1f3a"/>'))
    d["milk"] = picture(bottle("#fbfbf6", "#4d7ea8", "#4d7ea8", "#ffffff",
                               '<path d="M26 44 Q32 40 38 44" fill="none" stroke="#ffffff" stroke-width="2"/>'))

    # -- Meat ----------------------------------------------------------------
    d["veal"] = picture("\n".join([
        '<path d="M8 34 Q10 18 30 18 Q52 16 56 30 Q58 46 38 50 Q14 54 8 34 Z" fill="#e8a090"/>',
        '<path d="M12 38 Q16 48 32 48" fill="none" stroke="#faf0d7" stroke-width="4"/>',
        hl("M16 28 Q20 22 30 22", "#f6c8bc", 3.5)]))
    d["ham"] = picture("\n".join([
        '<path d="M48 18 L58 8" fill="none" stroke="#3b2417" stroke-width="8"/>',
        '<path d="M48 18 L58 8" fill="none" stroke="#faf0d7" stroke-width="4"/>',
        '<path d="M50 20 Q56 40 40 52 Q24 60 12 50 Q4 42 10 30 Q20 16 40 14 Q48 14 50 20 Z" fill="#c8584a"/>',
        '<path d="M14 46 Q20 30 34 24 Q26 38 24 52 Z" fill="#f4b0a0"/>',
        hl("M16 32 Q22 22 32 20", "#e8847a", 3)]))
    d["salami"] = picture("\n".join([
        '<path d="M6 26 Q6 16 16 16 H42 Q50 16 50 26 Q50 36 42 36 H16 Q6 36 6 26 Z" fill="#8a2a2a"/>',
        '<circle cx="44" cy="40" r="15" fill="#b8404a"/>',
        '<g fill="#f4d8d0" stroke="none">' + "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in
                                                      [(38, 34, 2), (46, 32, 1.6), (50, 40, 2), (42, 44, 1.8), (36, 42, 1.4), (48, 48, 1.6)]) + '</g>',
        '<path d="M16 20 H30 M10 28 H18 M24 28 H36" fill="none" stroke="#f4efe0" stroke-width="1.5"/>',
        hl("M10 22 Q12 19 16 19", "#b85a5a", 2)]))
    d["pork_chop"] = picture("\n".join([
        '<path d="M12 28 Q12 14 28 14 Q44 14 50 22 Q60 30 54 42 Q48 54 32 52 Q14 50 12 28 Z" fill="#f0b0a0"/>',
        '<path d="M12 28 Q12 14 28 14 Q44 14 50 22 Q44 20 30 20 Q18 22 18 30 Q18 44 32 48 Q14 50 12 28 Z" fill="#faf0d7"/>',
        '<path d="M40 30 Q48 34 44 44" fill="none" stroke="#f4efe6" stroke-width="5"/>',
        '<path d="M40 30 Q48 34 44 44" fill="none" stroke="#3b2417" stroke-width="1.5"/>',
        hl("M22 26 Q26 22 32 22", "#ffd6c8", 2.5)]))
    d["lamb"] = picture("\n".join([
        '<path d="M14 20 L8 8 M24 18 L20 6 M34 18 L32 6" fill="none" stroke="#3b2417" stroke-width="6"/>',
        '<path d="M14 20 L8 8 M24 18 L20 6 M34 18 L32 6" fill="none" stroke="#faf0d7" stroke-width="3"/>',
        '<path d="M8 22 Q24 14 42 18 Q58 24 56 40 Q52 54 32 54 Q10 52 8 36 Z" fill="#c86a5a"/>',
        '<path d="M14 40 Q30 46 50 38" fill="none" stroke="#f4d2c0" stroke-width="4"/>',
        hl("M14 28 Q26 22 38 24", "#e89a8a", 3)]))
    d["duck"] = picture(bird("#c88a4a", "#e8b87a"))
    d["quail"] = picture(bird("#b07a4a", "#d8a878", small=True) +
                         '\n<g fill="#6a4424" stroke="none"><circle cx="26" cy="32" r="1.4"/><circle cx="32" cy="36" r="1.4"/><circle cx="38" cy="32" r="1.4"/></g>')
    d["beef_fillet"] = picture("\n".join([
        '<path d="M8 34 Q8 20 32 20 Q56 20 56 34 V40 Q56 54 32 54 Q8 54 8 40 Z" fill="#8a2a2a"/>',
        '<ellipse cx="32" cy="34" rx="24" ry="13" fill="#c8404a"/>',
        '<path d="M20 32 Q28 28 36 34 Q42 38 48 34" fill="none" stroke="#e8848a" stroke-width="1.5"/>',
        '<path d="M8 38 Q32 44 56 38" fill="none" stroke="#f4efe6" stroke-width="2"/>',
        hl("M14 30 Q20 25 28 24", "#f0a0a0", 2.5)]))

    # -- Fish ---------------------------------------------------------------
    d["salmon"] = picture("\n".join([
        '<path d="M8 26 Q32 14 56 26 L52 48 Q32 56 12 48 Z" fill="#f08a5a"/>',
        '<path d="M14 30 Q22 36 18 46 M26 26 Q34 34 30 50 M38 26 Q46 34 42 50" fill="none" stroke="#fcd2b8" stroke-width="2.5"/>',
        '<path d="M8 26 Q32 14 56 26 Q32 20 8 26 Z" fill="#8a9aa8"/>',
        hl("M12 30 Q14 40 14 44", "#fcb890", 2)]))
    d["shrimp"] = picture("\n".join([
        '<path d="M14 20 Q30 6 48 16 Q60 26 52 42 Q44 54 30 50 L34 44 Q44 44 46 34 Q48 22 34 20 Q24 20 20 28 Z" fill="#f07a5a"/>',
        '<path d="M30 50 L22 56 L26 46 Z" fill="#e0604a"/>',
        '<path d="M30 12 Q34 20 32 26 M40 12 Q42 20 38 26 M48 20 Q46 26 42 30 M52 30 Q48 34 44 36" fill="none" stroke="#c04a3a" stroke-width="1.5"/>',
        '<path d="M14 20 Q6 16 4 8 M16 22 Q10 22 6 16" fill="none" stroke="#c04a3a" stroke-width="1.5"/>',
        '<circle cx="18" cy="22" r="1.8" fill="#3b2417" stroke="none"/>',
        hl("M24 14 Q32 10 40 12", "#fcb8a0", 2.5)]))
    d["mussels"] = picture("\n".join([
        '<path d="M8 44 Q4 28 18 18 Q28 12 30 20 Q32 34 22 48 Q14 54 8 44 Z" fill="#2a2e3e"/>',
        '<path d="M34 46 Q30 28 42 16 Q52 10 56 20 Q58 36 46 50 Q38 56 34 46 Z" fill="#343a50"/>',
        '<path d="M40 46 Q38 32 46 22 Q52 28 50 40 Q46 48 40 46 Z" fill="#f0a060"/>',
        hl("M12 40 Q10 30 18 24 M38 36 Q38 28 44 22", "#6a7a9a", 2)]))
    d["squid"] = picture("\n".join([
        '<path d="M24 36 Q20 48 14 58 M28 38 Q26 50 24 60 M34 38 Q36 50 40 60 M38 36 Q44 48 50 58" fill="none" stroke="#e8c0d0" stroke-width="3"/>',
        '<path d="M24 36 Q20 48 14 58 M28 38 Q26 50 24 60 M34 38 Q36 50 40 60 M38 36 Q44 48 50 58" fill="none"/>',
        '<path d="M32 4 Q44 10 44 26 Q44 38 32 40 Q20 38 20 26 Q20 10 32 4 Z" fill="#f0d2dc"/>',
        '<path d="M20 14 L14 20 L20 22 Z M44 14 L50 20 L44 22 Z" fill="#e8c0d0"/>',
        '<circle cx="27" cy="30" r="2" fill="#3b2417" stroke="none"/><circle cx="37" cy="30" r="2" fill="#3b2417" stroke="none"/>',
        hl("M24 14 Q26 9 31 8", "#ffffff", 2.5)]))
    d["tuna"] = picture("\n".join([
        '<path d="M8 30 Q10 18 30 18 Q54 18 56 32 Q56 46 32 48 Q10 48 8 30 Z" fill="#a8283a"/>',
        '<path d="M8 30 Q10 18 30 18 Q54 18 56 32 Q32 24 8 30 Z" fill="#4a5a6a"/>',
        '<path d="M18 34 Q24 40 20 46 M30 30 Q38 38 34 48 M42 32 Q48 38 46 44" fill="none" stroke="#d0606a" stroke-width="2"/>',
        hl("M12 34 Q14 40 18 43", "#d05a6a", 2)]))
    d["anchovies"] = picture("\n".join([
        fish_body(8, 46, 26, 5, "#8a9ab0", "#e0e6ee", "#d8e0ea", "#6a7a90"),
        fish_body(10, 48, 38, 5, "#7a8aa0", "#e0e6ee", "#d8e0ea", "#5a6a80"),
        fish_body(12, 50, 50, 5, "#8a9ab0", "#e0e6ee", "#d8e0ea", "#6a7a90")]))
    d["lobster"] = picture("\n".join([
        '<path d="M22 14 Q14 4 6 8 Q12 14 18 18 M42 14 Q50 4 58 8 Q52 14 46 18" fill="#c8302a"/>',
        '<path d="M24 18 Q32 12 40 18 Q44 32 40 44 Q32 50 24 44 Q20 32 24 18 Z" fill="#d6402f"/>',
        '<path d="M26 46 L32 58 L38 46 Z" fill="#c8302a"/>',
        '<path d="M24 26 H40 M23 34 H41 M25 42 H39" fill="none" stroke="#a0241e" stroke-width="1.5"/>',
        '<path d="M22 22 L12 30 M42 22 L52 30 M22 30 L14 38 M42 30 L50 38" fill="none" stroke="#c8302a" stroke-width="2.5"/>',
        '<path d="M28 14 Q24 4 16 2 M36 14 Q40 4 48 2" fill="none" stroke="#a0241e" stroke-width="1.2"/>',
        hl("M27 22 Q28 18 31 17", "#f08a76", 2)]))
    return d


# Devices: name -> (SVG text, width, height).
def devices():
    out = {}
    out["microwave"] = (picture("\n".join([
        '<rect x="8" y="14" width="128" height="82" rx="8" fill="#e6e2d6"/>',
        '<rect x="16" y="24" width="84" height="62" rx="5" fill="#4a5a6a"/>',
        '<rect x="22" y="30" width="72" height="50" rx="3" fill="#6a8aa0"/>',
        '<path d="M28 36 L44 36 M28 42 L38 42" fill="none" stroke="#b8d4e6" stroke-width="3"/>',
        '<rect x="106" y="26" width="22" height="12" rx="2" fill="#3c823c"/>',
        '<circle cx="117" cy="52" r="6" fill="#c87533"/><circle cx="117" cy="70" r="6" fill="#c87533"/>',
        '<path d="M100 30 V82" fill="none" stroke="#c9c4b4" stroke-width="2"/>',
        hl("M14 22 H90", "#ffffff", 2.5)]), 144, 110, (74, 100, 62, 7)), 144, 110)
    out["mixer"] = (picture("\n".join([
        '<path d="M24 96 L30 70 H90 L96 96 Z" fill="#d6402f"/>',
        '<path d="M70 70 V22 Q70 12 60 12 H36 Q26 12 26 22 V30 H58 V70 Z" fill="#e0483a"/>',
        '<path d="M34 30 L36 46 H54 L56 30" fill="#d8d2c4"/>',
        '<path d="M40 60 Q46 70 52 60" fill="none" stroke="#8a8a8a" stroke-width="3"/>',
        '<path d="M20 70 Q20 94 46 94 Q72 94 72 70 Z" fill="#d8e0ea"/>',
        '<path d="M26 74 Q28 88 40 90" fill="none" stroke="#ffffff" stroke-width="3"/>',
        '<circle cx="80" cy="84" r="5" fill="#faf0d7"/>',
        hl("M32 18 H62", "#f08a76", 3)]), 120, 110, (60, 100, 48, 7)), 120, 110)
    out["oven"] = (picture("\n".join([
        '<rect x="10" y="10" width="136" height="104" rx="6" fill="#96582a"/>',
        '<rect x="18" y="18" width="120" height="18" rx="3" fill="#7a4420"/>',
        '<circle cx="36" cy="27" r="5" fill="#faf0d7"/><circle cx="56" cy="27" r="5" fill="#faf0d7"/><circle cx="120" cy="27" r="5" fill="#faf0d7"/>',
        '<rect x="22" y="44" width="112" height="60" rx="5" fill="#3b2f2a"/>',
        '<rect x="30" y="52" width="96" height="42" rx="3" fill="#e08a2e"/>',
        '<path d="M36 86 Q60 70 90 84 Q104 90 120 80" fill="none" stroke="#f6c060" stroke-width="3"/>',
        '<rect x="40" y="40" width="76" height="6" rx="3" fill="#c87533"/>',
        hl("M16 16 H140", "#c48a55", 2.5)]), 156, 130, (80, 122, 68, 7)), 156, 130)
    out["range"] = (picture("\n".join([
        '<rect x="8" y="40" width="144" height="76" rx="6" fill="#4d7ea8"/>',
        '<rect x="4" y="30" width="152" height="14" rx="4" fill="#c9c4b4"/>',
        '<ellipse cx="40" cy="34" rx="20" ry="5" fill="#3b2f2a"/><ellipse cx="80" cy="34" rx="20" ry="5" fill="#3b2f2a"/><ellipse cx="120" cy="34" rx="20" ry="5" fill="#3b2f2a"/>',
        '<path d="M66 34 Q66 12 80 12 Q94 12 94 34 Z" fill="#c87533"/>',
        '<rect x="60" y="8" width="40" height="6" rx="3" fill="#96582a"/>',
        '<rect x="20" y="56" width="120" height="48" rx="4" fill="#3e6a90"/>',
        '<path d="M30 64 H130" fill="none" stroke="#c9c4b4" stroke-width="4"/>',
        '<circle cx="30" cy="50" r="3.5" fill="#faf0d7"/><circle cx="60" cy="50" r="3.5" fill="#faf0d7"/><circle cx="100" cy="50" r="3.5" fill="#faf0d7"/><circle cx="130" cy="50" r="3.5" fill="#faf0d7"/>',
        hl("M14 44 V108", "#8ab2d4", 2.5)]), 160, 130, (82, 122, 70, 7)), 160, 130)
    return out
