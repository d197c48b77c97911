#!/usr/bin/env python3
"""Writes the five report templates of the approval form into templates/.

Developer tool, not part of the build: run it from anywhere, commit its output.

    python3 tools/make_templates.py [OUTPUT_FOLDER]

The output is deterministic: the same script always writes the same bytes.
Every position below is in millimetres relative to the page-header band,
which sits at the top-left corner of the printable area; the files hold
pixels at 96 dpi. Frame widths are in 1/96 inch.
"""

import os
import sys

PX_PER_MM = 3.77953

SONGTI = "宋体"
RICH_SECOND_FONT = "Tahoma"
WINDOW_TEXT = -16777208  # system colour "window text"
GB2312_CHARSET = 134

THIN = 0.3
HEAVY = 1.0

SIDE_BITS = {"L": 1, "R": 2, "T": 4, "B": 8}
SIDE_ATTR = {"L": "LeftLine", "R": "RightLine", "T": "TopLine", "B": "BottomLine"}


class View:
    """One object of a band. Geometry in mm; frame as (drawn sides, heavy sides)."""

    def __init__(self, name, kind, x, y, w, h, text=None, halign="center",
                 frame=("", ""), size=11, bold=False, valign="center",
                 auto_width=False, date_format=False, **extra):
        self.name = name
        self.kind = kind
        self.x, self.y, self.w, self.h = x, y, w, h
        self.text = text if text is not None else []
        self.halign = halign
        self.frame = frame
        self.size = size
        self.bold = bold
        self.valign = valign
        self.auto_width = auto_width
        self.date_format = date_format
        self.extra = extra


ALL = "LRTB"


def memo(name, x, y, w, h, text=None, halign="center", frame=(ALL, ""), **kw):
    return View(name, "memo", x, y, w, h, text, halign, frame, **kw)


def front_design():
    """The front side of the form, A4, 174 x 257 mm band."""
    v = [
        memo("Memo22", 0, 0, 174, 9, ["干部任免审批表"], frame=("", ""), size=18,
             bold=True, valign="top"),
        memo("Memo1", 0, 9, 17, 10, ["姓  名"], frame=(ALL, "LT")),
        memo("frxDBDatasetMainA0101", 17, 9, 27, 10, frame=(ALL, "T")),
        memo("Memo5", 44, 9, 16, 10, ["性  别"], frame=(ALL, "T")),
        memo("frxDBDatasetMainA0104s", 60, 9, 29, 10, frame=(ALL, "T")),
        memo("Memo9", 89, 9, 19, 10, ["出生年月", "(    岁)"], frame=(ALL, "T")),
        memo("MemoCSNY", 108, 9, 34, 5, frame=("LRT", "T"), date_format=True),
        View("Picture1", "picture", 142, 9, 32, 40, frame=(ALL, ALL)),
        memo("MemoAGE", 108, 14, 34, 5, frame=("LRB", "")),
        memo("Memo2", 0, 19, 17, 10, ["民  族"], frame=(ALL, "L")),
        memo("frxDBDatasetMainA0117s", 17, 19, 27, 10, frame=("", "")),
        memo("Memo6", 44, 19, 16, 10, ["籍  贯"]),
        memo("frxDBDatasetMainA0111s", 60, 19, 29, 10, frame=("", "")),
        memo("Memo10", 89, 19, 19, 10, ["出 生 地"]),
        memo("frxDBDatasetMaine0114s1", 108, 19, 34, 10),
        memo("Memo3", 0, 29, 17, 10, ["入党时间"], frame=(ALL, "L")),
        memo("frxDBDatasetMaineZZMM", 17, 29, 27, 10, date_format=True),
        memo("Memo7", 44, 29, 16, 10, ["参加工", "作时间"]),
        memo("frxDBDatasetMaina0134", 60, 29, 29, 10, date_format=True),
        memo("Memo11", 89, 29, 19, 10, ["健康状况"]),
        memo("frxDBDatasetMainA0127s", 108, 29, 34, 10),
        memo("Memo4", 0, 39, 17, 10, ["专业技", "术职务"], frame=(ALL, "L")),
        memo("MemoZYZG", 17, 39, 55, 10, frame=("", "")),
        memo("Memo12", 72, 39, 17, 10, ["熟悉专业", "有何特长"]),
        memo("frxDBDatasetMaina0187", 89, 39, 53, 10, halign="left"),
        memo("Memo13", 0, 49, 20, 20, ["学  历", "学  位"], frame=(ALL, "L")),
        memo("Memo14", 20, 49, 20, 10, ["全日制", "教  育"]),
        memo("frxDBDatasetQRZXL", 40, 49, 32, 10),
        memo("Memo16", 72, 49, 17, 10, ["毕业院校", "系及专业"]),
        memo("frxDBDatasetQRZXX", 89, 49, 85, 10, halign="left", frame=(ALL, "R")),
        memo("Memo15", 20, 59, 20, 10, ["在  职", "教  育"]),
        memo("frxDBDatasetZZXL", 40, 59, 32, 10),
        memo("Memo17", 72, 59, 17, 10, ["毕业院校", "系及专业"]),
        memo("frxDBDatasetZZXX", 89, 59, 85, 10, halign="left", frame=(ALL, "R")),
        memo("Memo18", 0, 69, 20, 10, ["现任职务"], frame=(ALL, "L")),
        memo("frxDBDatasetMainE0101", 20, 69, 154, 10, halign="left", frame=(ALL, "R")),
        memo("Memo21", 0, 79, 9, 100, ["简"] + [""] * 8 + ["历"], frame=(ALL, "LB")),
        View("Rich1", "rich", 9, 79, 165, 100, frame=(ALL, "RB")),
        memo("Memo8", 0, 179, 9, 72, list("家庭主要成员及重要社会关系"), frame=(ALL, "LB")),
        memo("Memo23", 9, 179, 11, 9, ["称谓"]),
        memo("Memo24", 20, 179, 16, 9, ["姓名"]),
        memo("Memo25", 36, 179, 17, 9, ["出生年月"]),
        memo("Memo26", 53, 179, 17, 9, ["政治面貌"]),
        memo("Memo27", 70, 179, 104, 9, ["工作单位及职务"], frame=(ALL, "R")),
    ]
    v += family_cells(rows=7, top=188, columns=[(9, 11), (20, 16), (36, 17), (53, 17), (70, 104)],
                      heavy_bottom=True)
    v += [
        memo("Memo19", 8, 252, 17, 5, ["填表人："], halign="left", frame=("", "")),
        memo("MemoNmrName", 25, 252, 25, 5, halign="left", frame=("", ""), auto_width=True),
    ]
    return v


def back_design():
    """The back side of the form, B5, 146 x 212 mm band."""
    v = [
        memo("Memo18", 0, 0, 12, 28, ["奖", "惩", "情", "况"], frame=(ALL, "LT")),
        memo("MemoJC", 12, 0, 134, 28, halign="left", frame=(ALL, "TR")),
        memo("Memo19", 0, 28, 12, 18, ["年度", "考核", "结果"], frame=(ALL, "L")),
        memo("MemoNDKH", 12, 28, 134, 18, halign="left", frame=(ALL, "R")),
        memo("Memo20", 0, 46, 12, 20, ["任", "免", "理", "由"], frame=(ALL, "L")),
        memo("MemoNrmLY", 12, 46, 134, 20, halign="left", frame=(ALL, "R")),
        memo("Memo21", 0, 66, 12, 81, list("家庭主要成员及重要社会关系"), frame=(ALL, "L")),
        memo("Memo1", 12, 66, 11, 9, ["称谓"]),
        memo("Memo2", 23, 66, 16, 9, ["姓名"]),
        memo("Memo3", 39, 66, 17, 9, ["出生年月"]),
        memo("Memo4", 56, 66, 17, 9, ["政治面貌"]),
        memo("Memo5", 73, 66, 73, 9, ["工作单位及职务"], frame=(ALL, "R")),
    ]
    v += family_cells(rows=8, top=75, columns=[(12, 11), (23, 16), (39, 17), (56, 17), (73, 73)],
                      heavy_bottom=False)
    v += [
        memo("Memo45", 0, 147, 12, 31, ["呈", "报", "单", "位"], frame=(ALL, "L")),
        memo("Memo46", 12, 147, 134, 31, halign="left", frame=(ALL, "R")),
        memo("MemoCBDate", 115, 170, 25, 5, halign="right", frame=("", ""), auto_width=True),
        memo("Memo47", 0, 178, 12, 34, ["审意", "批\u3000", "机\u3000", "关见"], frame=(ALL, "LB")),
        memo("Memo49", 12, 178, 61, 34, frame=(ALL, "B")),
        memo("Memo50", 73, 178, 12, 34, ["行任", "政免", "机意", "关见"], frame=(ALL, "B")),
        memo("Memo48", 85, 178, 61, 34, halign="left", frame=(ALL, "RB")),
        memo("Memo10", 44, 196, 25, 5, ["(盖章)"], frame=("", "")),
        memo("Memo9", 116, 196, 25, 5, ["(盖章)"], frame=("", "")),
        memo("MemoSPJGDate", 44, 204, 25, 5, halign="right", frame=("", "")),
        memo("MemoXZRMDate", 116, 204, 25, 5, halign="right", frame=("", "")),
    ]
    return v


def family_cells(rows, top, columns, heavy_bottom):
    cells = []
    for r in range(1, rows + 1):
        for c, (left, width) in enumerate(columns, start=1):
            heavy = ("R" if c == 5 else "") + ("B" if heavy_bottom and r == rows else "")
            cells.append(memo("MemoCY%d%d" % (r, c), left, top + 9 * (r - 1), width, 9,
                              halign="left" if c == 5 else "center", frame=(ALL, heavy)))
    return cells


def registration_second_page():
    """Page 2 of the registration sheet: the appointment matters, framed like the back side."""
    rows = [  # label name, caption lines, filled name, height, horizontal and vertical alignment
        ("MemoNRZWLabel", ["拟任职务"], "frxDBDatasetMainE0102", 20, "left", "center"),
        ("MemoNMZWLabel", ["拟免职务"], "frxDBDatasetMainE0103", 20, "left", "center"),
        ("MemoNrmLYLabel", ["任免理由"], "MemoNrmLY", 40, "left", "center"),
        ("MemoCBDWYJLabel", ["呈报单位", "意    见"], "MemoCBDWYJ", 100, "left", "top"),
        ("MemoCBDateLabel", ["呈报日期"], "MemoCBDate", 10, "left", "center"),
    ]
    v = []
    y = 0
    for i, (label, caption, filled, height, halign, valign) in enumerate(rows):
        first, last = i == 0, i == len(rows) - 1
        edge = ("T" if first else "") + ("B" if last else "")
        v.append(memo(label, 0, y, 20, height, caption, frame=(ALL, "L" + edge)))
        v.append(memo(filled, 20, y, 154, height, halign=halign, valign=valign,
                      frame=(ALL, "R" + edge)))
        y += height
    return v


class Page:
    def __init__(self, paper, margins, band_size, views, band_name="PageHeader1", name="Page1"):
        self.paper = paper  # (width, height, code)
        self.margins = margins  # (left, right, top, bottom)
        self.band_size = band_size
        self.views = views
        self.band_name = band_name
        self.name = name


A4 = (210, 297, 9)
B5 = (182, 257, 13)
FRONT_MARGINS = (19, 17, 20, 15)
BACK_MARGINS = (19, 17, 22, 18)


def printable(paper, margins):
    return paper[0] - margins[0] - margins[1], paper[1] - margins[2] - margins[3]


def scaled(page, paper, margins):
    """The same design fitted to another paper's printable area, fonts in proportion (>= 9 pt)."""
    (ow, oh), (nw, nh) = printable(page.paper, page.margins), printable(paper, margins)
    sx, sy = nw / ow, nh / oh
    sf = min(sx, sy)
    views = []
    for o in page.views:
        n = View(o.name, o.kind, o.x * sx, o.y * sy, 0, 0, list(o.text), o.halign, o.frame,
                 o.size if o.kind != "memo" else max(9, round(o.size * sf)), o.bold, o.valign,
                 o.auto_width, o.date_format, **o.extra)
        # Edges are scaled, not sizes, so neighbouring cells keep sharing their edges.
        n.w = (o.x + o.w) * sx - n.x
        n.h = (o.y + o.h) * sy - n.y
        n.edges = (o.x * sx, o.y * sy, (o.x + o.w) * sx, (o.y + o.h) * sy)
        views.append(n)
    band = (page.band_size[0] * sx, page.band_size[1] * sy)
    return Page(paper, margins, band, views, page.band_name, page.name)


# --- writing ---------------------------------------------------------------------------------

def num(value):
    """A number as the files hold it: '.' decimals, at most 4 of them, no trailing zeros."""
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def px(mm):
    return round(mm * PX_PER_MM, 4)


def escape(text):
    out = []
    for ch in text:
        if ch in '"&<>\r\n\0':
            out.append("&#%d;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def geometry(view):
    edges = getattr(view, "edges", (view.x, view.y, view.x + view.w, view.y + view.h))
    left, top = px(edges[0]), px(edges[1])
    return [("Left", num(left)), ("Top", num(top)),
            ("Width", num(px(edges[2]) - left)), ("Height", num(px(edges[3]) - top))]


def frame_attrs(view):
    sides, heavy = view.frame
    if not sides:
        return []
    typ = sum(SIDE_BITS[s] for s in sides)
    if heavy == ALL:
        return [("Frame.Typ", str(typ)), ("Frame.Width", num(HEAVY))]
    attrs = [("Frame.Typ", str(typ)), ("Frame.Width", num(THIN))]
    for side in "LTRB":
        if side in heavy:
            attrs.append(("Frame.%s.Width" % SIDE_ATTR[side], num(HEAVY)))
    return attrs


def font_attrs(size, bold):
    return [("Font.Charset", str(GB2312_CHARSET)), ("Font.Color", str(WINDOW_TEXT)),
            ("Font.Height", str(-round(size * 96 / 72))), ("Font.Name", SONGTI),
            ("Font.Style", "1" if bold else "0")]


def rtf_escape(text):
    out = []
    for ch in text:
        if ord(ch) < 128:
            out.append(ch)
        else:
            out.extend("\\'%02x" % b for b in ch.encode("gbk"))
    return "".join(out)


def rich_rtf():
    """The empty resume content: three empty paragraphs carrying the formats new text takes."""
    return ("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052"
            "{\\fonttbl{\\f0\\fnil\\fcharset134 " + rtf_escape(SONGTI) + ";}"
            "{\\f1\\fnil\\fcharset0 " + RICH_SECOND_FONT + ";}}\r\n"
            "\\viewkind4\\uc1\\pard\\li1740\\fi-1740\\lang2052\\f0\\fs20\\par\r\n"
            "\\pard\\li1780\\fi-1780\\fs22\\par\r\n"
            "\\pard\\f1\\fs16\\par\r\n"
            "}\r\n")


def rich_prop_data():
    rtf = rich_rtf().encode("ascii") + b"\0"
    name = b"RichEdit"
    data = bytes([len(name)]) + name + b"\x0a" + len(rtf).to_bytes(4, "little") + rtf
    return data.hex().upper()


def view_element(view):
    attrs = [("Name", view.name)] + geometry(view)
    if view.kind == "memo":
        tag = "TfrxMemoView"
        if view.auto_width:
            attrs.append(("AutoWidth", "True"))
        if view.date_format:
            attrs += [("DisplayFormat.FormatStr", "yyyy.mm"), ("DisplayFormat.Kind", "fkDateTime")]
        attrs += font_attrs(view.size, view.bold)
        attrs += frame_attrs(view)
        attrs += [("GapX", "2"), ("GapY", "1")]
        if view.halign != "left":
            attrs.append(("HAlign", "ha" + view.halign.capitalize()))
        attrs.append(("ParentFont", "False"))
        if view.valign != "top":
            attrs.append(("VAlign", "va" + view.valign.capitalize()))
        if view.auto_width:
            attrs.append(("WordWrap", "False"))
        attrs.append(("Text", "\r\n".join(view.text)))
    elif view.kind == "picture":
        tag = "TfrxPictureView"
        attrs.append(("Center", "True"))
        attrs += frame_attrs(view)
    elif view.kind == "rich":
        tag = "TfrxRichView"
        attrs += frame_attrs(view)
        attrs += [("GapX", "2"), ("GapY", "1"), ("PropData", rich_prop_data())]
    else:
        raise ValueError(view.kind)
    return "<%s %s/>" % (tag, " ".join('%s="%s"' % (k, escape(v)) for k, v in attrs))


def report_text(pages):
    names = set()
    for page in pages:
        for name in [page.name, page.band_name] + [v.name for v in page.views]:
            if name.lower() in names:
                raise ValueError("duplicate object name " + name)
            names.add(name.lower())
    lines = ['<?xml version="1.0" encoding="utf-8" standalone="no"?>',
             '<TfrxReport Version="4.10.1" ScriptLanguage="PascalScript" ScriptText.Text="">',
             '  <Datasets/>',
             '  <Variables/>',
             '  <TfrxDataPage Name="Data" Left="0" Top="0" Width="1000" Height="1000"/>']
    for page in pages:
        width, height, code = page.paper
        left, right, top, bottom = page.margins
        lines.append('  <TfrxReportPage Name="%s" PaperWidth="%s" PaperHeight="%s" PaperSize="%d" '
                     'LeftMargin="%s" RightMargin="%s" TopMargin="%s" BottomMargin="%s">'
                     % (page.name, num(width), num(height), code,
                        num(left), num(right), num(top), num(bottom)))
        lines.append('    <TfrxPageHeader Name="%s" Left="0" Top="0" Width="%s" Height="%s">'
                     % (page.band_name, num(px(page.band_size[0])), num(px(page.band_size[1]))))
        lines += ["      " + view_element(v) for v in page.views]
        lines.append('    </TfrxPageHeader>')
        lines.append('  </TfrxReportPage>')
    lines.append('</TfrxReport>')
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def templates():
    front = Page(A4, FRONT_MARGINS, (174, 257), front_design())
    back = Page(B5, BACK_MARGINS, (146, 212), back_design())
    second = Page(A4, FRONT_MARGINS, (174, 190), registration_second_page(),
                  band_name="PageHeader2", name="Page2")
    return {
        "RMSPBA_A4.fr3": [front],
        "RMSPBA.fr3": [scaled(front, B5, BACK_MARGINS)],
        "RMSPBB.fr3": [back],
        "RMSPBB_A4.fr3": [scaled(back, A4, FRONT_MARGINS)],
        "RMSPBD.fr3": [front, second],
    }


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      os.pardir, "templates")
    os.makedirs(out, exist_ok=True)
    for name, pages in templates().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(report_text(pages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
