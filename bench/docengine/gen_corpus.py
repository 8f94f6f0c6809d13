#!/usr/bin/python3
"""Writes the benchmark corpus: WordprocessingML packages built from scratch.

Three kinds of document, mixed the way a real batch looks:
  small   one page of text, no header or footer (the engine has to create them);
  medium  twenty pages with a table and an existing header and footer, some of them
          with a distinct first-page header;
  large   a few pages around several megabytes of random-pixel PNG images, which do
          not compress, so the package really is that big on disk.

Only the standard library is used. The output is deterministic for a given seed.
"""

import argparse
import os
import random
import struct
import sys
import zipfile
import zlib

W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
CT_NS = "http://schemas.openxmlformats.org/package/2006/content-types"
REL_BASE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WP_NS = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A_NS = "http://schemas.openxmlformats.org/drawingml/2006/main"
PIC_NS = "http://schemas.openxmlformats.org/drawingml/2006/picture"
MAIN_CT = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
WML_CT = "application/vnd.openxmlformats-officedocument.wordprocessingml."

XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
EMU_PER_PIXEL = 9525

WORDS = (
    "quarterly review ledger account supplier invoice delivery schedule budget forecast "
    "committee minutes agenda proposal contract clause warranty inspection report summary "
    "department manager colleague approval signature deadline revision draft archive "
    "customer service project milestone resource estimate variance audit compliance"
).split()


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def sentence(rng, words):
    chosen = [rng.choice(WORDS) for _ in range(words)]
    chosen[0] = chosen[0].capitalize()
    return " ".join(chosen) + "."


def paragraph(text, style=None, page_break_before=False):
    """A paragraph with one plain run: headings, table cells, captions."""
    ppr = ""
    if style:
        ppr = f'<w:pPr><w:pStyle w:val="{style}"/></w:pPr>'
    br = '<w:r><w:br w:type="page"/></w:r>' if page_break_before else ""
    return f'<w:p>{ppr}{br}<w:r><w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p>'


class Writer:
    """Body text marked up the way a word processor saves it: every run repeats its
    properties, paragraphs and runs carry revision-session ids, and spelling marks and
    the odd bold or italic phrase split the text into many runs. That markup, not the
    words, is most of a real document part's size and parsing cost."""

    def __init__(self, rng):
        self.rng = rng
        self.sessions = [f"00{rng.randrange(16**6):06X}" for _ in range(6)]

    def _session(self):
        return self.rng.choice(self.sessions)

    def _run(self, text, emphasis=""):
        return (
            f'<w:r w:rsidRPr="{self._session()}"><w:rPr>'
            '<w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Calibri"/>'
            f'{emphasis}<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-GB"/></w:rPr>'
            f'<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'
        )

    def body_paragraph(self, sentences):
        rng = self.rng
        words = " ".join(sentence(rng, rng.randint(10, 18)) for _ in range(sentences)).split()
        runs = []
        i = 0
        while i < len(words):
            length = rng.randint(3, 12)
            phrase = " ".join(words[i : i + length]) + " "
            i += length
            kind = rng.random()
            if kind < 0.08:
                runs.append(self._run(phrase, "<w:b/><w:bCs/>"))
            elif kind < 0.14:
                runs.append(self._run(phrase, "<w:i/><w:iCs/>"))
            elif kind < 0.22:
                runs.append('<w:proofErr w:type="spellStart"/>')
                runs.append(self._run(phrase))
                runs.append('<w:proofErr w:type="spellEnd"/>')
            else:
                runs.append(self._run(phrase))
        return (
            f'<w:p w:rsidR="{self._session()}" w:rsidRDefault="{self._session()}" '
            f'w:rsidP="{self._session()}"><w:pPr><w:spacing w:after="120"/><w:jc w:val="both"/>'
            '<w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Calibri"/>'
            '<w:lang w:val="en-GB"/></w:rPr></w:pPr>' + "".join(runs) + "</w:p>"
        )


def table(rng, rows, cols):
    grid = "".join('<w:gridCol w:w="2254"/>' for _ in range(cols))
    body = []
    for r in range(rows):
        cells = []
        for c in range(cols):
            text = f"Item {r}" if c == 0 else f"{rng.randint(10, 99999)}.{rng.randint(0, 99):02d}"
            cells.append(
                '<w:tc><w:tcPr><w:tcW w:w="2254" w:type="dxa"/></w:tcPr>'
                f"{paragraph(text)}</w:tc>"
            )
        body.append("<w:tr>" + "".join(cells) + "</w:tr>")
    return (
        '<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>'
        '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" '
        'w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr>'
        f"<w:tblGrid>{grid}</w:tblGrid>" + "".join(body) + "</w:tbl>"
    )


def drawing(rel_id, number, width_px, height_px):
    # Scale down to fit the text width (about 6 inches) keeping the aspect ratio.
    max_cx = 5486400
    cx = width_px * EMU_PER_PIXEL
    cy = height_px * EMU_PER_PIXEL
    if cx > max_cx:
        cy = cy * max_cx // cx
        cx = max_cx
    return (
        "<w:p><w:r><w:drawing>"
        f'<wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="{cx}" cy="{cy}"/>'
        '<wp:effectExtent l="0" t="0" r="0" b="0"/>'
        f'<wp:docPr id="{number}" name="Picture {number}"/>'
        f'<wp:cNvGraphicFramePr><a:graphicFrameLocks xmlns:a="{A_NS}" noChangeAspect="1"/>'
        "</wp:cNvGraphicFramePr>"
        f'<a:graphic xmlns:a="{A_NS}"><a:graphicData uri="{PIC_NS}">'
        f'<pic:pic xmlns:pic="{PIC_NS}">'
        f'<pic:nvPicPr><pic:cNvPr id="{number}" name="image{number}.png"/><pic:cNvPicPr/>'
        "</pic:nvPicPr>"
        f'<pic:blipFill><a:blip r:embed="{rel_id}"/><a:stretch><a:fillRect/></a:stretch>'
        "</pic:blipFill>"
        f'<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
        '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>'
        "</pic:pic></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r></w:p>"
    )


def png(rng, width, height):
    """An RGB PNG of random pixels: a filter byte of 0 per row, then noise."""
    row_bytes = width * 3
    raw = bytearray()
    for _ in range(height):
        raw.append(0)
        raw += rng.randbytes(row_bytes)

    def chunk(kind, data):
        return (
            struct.pack(">I", len(data))
            + kind
            + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        )

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(bytes(raw), 1))
        + chunk(b"IEND", b"")
    )


def header_footer_part(kind, text, with_page_field=False):
    tag = "hdr" if kind == "header" else "ftr"
    style = "Header" if kind == "header" else "Footer"
    field = ""
    if with_page_field:
        field = (
            '<w:r><w:t xml:space="preserve"> Page </w:t></w:r>'
            '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
            '<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
            "<w:r><w:t>1</w:t></w:r>"
            '<w:r><w:fldChar w:fldCharType="end"/></w:r>'
        )
    return (
        XML_DECL + f'<w:{tag} xmlns:w="{W_NS}" xmlns:r="{R_NS}">'
        f'<w:p><w:pPr><w:pStyle w:val="{style}"/></w:pPr>'
        f"<w:r><w:t>{escape(text)}</w:t></w:r>{field}</w:p></w:{tag}>"
    )


def section_properties(references, title_page):
    refs = "".join(
        f'<w:{kind}Reference w:type="{variant}" r:id="{rel_id}"/>'
        for kind, variant, rel_id in references
    )
    title = "<w:titlePg/>" if title_page else ""
    return (
        f"<w:sectPr>{refs}"
        '<w:pgSz w:w="11906" w:h="16838"/>'
        '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" '
        'w:header="708" w:footer="708" w:gutter="0"/>'
        f'<w:cols w:space="708"/>{title}<w:docGrid w:linePitch="360"/></w:sectPr>'
    )


def document_xml(body, sect_pr):
    return (
        XML_DECL + f'<w:document xmlns:w="{W_NS}" xmlns:r="{R_NS}" xmlns:wp="{WP_NS}">'
        f"<w:body>{body}{sect_pr}</w:body></w:document>"
    )



# The built-in style names a word processor lists as latent styles; it writes one entry
# per name into every styles part, which makes that part tens of kilobytes.
LATENT_STYLE_NAMES = (
    ["Normal", "Title", "Subtitle", "Strong", "Emphasis", "No Spacing", "Quote",
     "Intense Quote", "List Paragraph", "Caption", "TOC Heading", "Bibliography"]
    + [f"heading {n}" for n in range(1, 10)]
    + [f"toc {n}" for n in range(1, 10)]
    + [f"index {n}" for n in range(1, 10)]
    + [f"List{suffix}" for suffix in ("", " 2", " 3", " 4", " 5")]
    + [f"List {kind}{suffix}" for kind in ("Bullet", "Number", "Continue")
       for suffix in ("", " 2", " 3", " 4", " 5")]
    + [f"{table} Accent {n}" for table in ("Light Shading", "Light List", "Light Grid",
       "Medium Shading 1", "Medium Shading 2", "Medium List 1", "Medium List 2",
       "Medium Grid 1", "Medium Grid 2", "Medium Grid 3", "Dark List", "Colorful Shading",
       "Colorful List", "Colorful Grid") for n in range(1, 7)]
    + [f"Grid Table {n}{variant}" for n in range(1, 8)
       for variant in ("", " Light", " Accent 1", " Accent 2", " Accent 3", " Accent 4")]
)

LATENT_STYLES = (
    '<w:latentStyles w:defLockedState="0" w:defUIPriority="99" w:defSemiHidden="0" '
    'w:defUnhideWhenUsed="0" w:defQFormat="0" w:count="376">'
    + "".join(
        f'<w:lsdException w:name="{name}" w:uiPriority="{39 + index % 30}" '
        'w:semiHidden="1" w:unhideWhenUsed="1"/>'
        for index, name in enumerate(LATENT_STYLE_NAMES)
    )
    + "</w:latentStyles>"
)

STYLES_XML = (
    XML_DECL + f'<w:styles xmlns:w="{W_NS}">'
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    '<w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif" w:cs="Liberation Serif"/>'
    '<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-GB"/></w:rPr></w:rPrDefault>'
    '<w:pPrDefault><w:pPr><w:spacing w:after="160" w:line="259" w:lineRule="auto"/></w:pPr>'
    "</w:pPrDefault></w:docDefaults>" + LATENT_STYLES + 
    '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>'
    "<w:qFormat/></w:style>"
    '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>'
    '<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>'
    '<w:pPr><w:keepNext/><w:spacing w:before="240"/><w:outlineLvl w:val="0"/></w:pPr>'
    '<w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="Header"><w:name w:val="header"/>'
    '<w:basedOn w:val="Normal"/><w:pPr><w:tabs><w:tab w:val="center" w:pos="4513"/>'
    '<w:tab w:val="right" w:pos="9026"/></w:tabs><w:spacing w:after="0"/></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="Footer"><w:name w:val="footer"/>'
    '<w:basedOn w:val="Normal"/><w:pPr><w:tabs><w:tab w:val="center" w:pos="4513"/>'
    '<w:tab w:val="right" w:pos="9026"/></w:tabs><w:spacing w:after="0"/></w:pPr></w:style>'
    '<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont">'
    '<w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/>'
    "</w:style>"
    '<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>'
    '<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>'
    '<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/>'
    '<w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>'
    '<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/>'
    '<w:basedOn w:val="TableNormal"/><w:tblPr><w:tblBorders>'
    '<w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    '<w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    '<w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    '<w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    '<w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    '<w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/>'
    "</w:tblBorders></w:tblPr></w:style>"
    "</w:styles>"
)


SETTINGS_XML = (
    XML_DECL + f'<w:settings xmlns:w="{W_NS}"><w:zoom w:percent="100"/>'
    '<w:defaultTabStop w:val="720"/><w:characterSpacingControl w:val="doNotCompress"/>'
    '<w:compat><w:compatSetting w:name="compatibilityMode" '
    'w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>'
)

CORE_XML = (
    XML_DECL + "<cp:coreProperties "
    'xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
    'xmlns:dc="http://purl.org/dc/elements/1.1/" '
    'xmlns:dcterms="http://purl.org/dc/terms/" '
    'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
    "<dc:title>{title}</dc:title><dc:creator>Folioquill corpus</dc:creator>"
    '<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:created>'
    "</cp:coreProperties>"
)


APP_XML = (
    XML_DECL + "<Properties "
    'xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
    'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
    "<Template>Normal.dotm</Template><TotalTime>12</TotalTime><Pages>{pages}</Pages>"
    "<Application>Folioquill corpus generator</Application><DocSecurity>0</DocSecurity>"
    "</Properties>"
)

FONT_TABLE_XML = (
    XML_DECL + f'<w:fonts xmlns:w="{W_NS}">'
    + "".join(
        f'<w:font w:name="{name}"><w:panose1 w:val="{panose}"/><w:charset w:val="00"/>'
        f'<w:family w:val="{family}"/><w:pitch w:val="variable"/></w:font>'
        for name, panose, family in (
            ("Calibri", "020F0502020204030204", "swiss"),
            ("Times New Roman", "02020603050405020304", "roman"),
            ("Arial", "020B0604020202020204", "swiss"),
            ("Calibri Light", "020F0302020204030204", "swiss"),
        )
    )
    + "</w:fonts>"
)

WEB_SETTINGS_XML = (
    XML_DECL + f'<w:webSettings xmlns:w="{W_NS}"><w:optimizeForBrowser/>'
    "<w:allowPNG/></w:webSettings>"
)


def _theme_fill_styles():
    solid = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    return f"<a:fillStyleLst>{solid * 3}</a:fillStyleLst>"


THEME_XML = (
    XML_DECL + f'<a:theme xmlns:a="{A_NS}" name="Office Theme"><a:themeElements>'
    '<a:clrScheme name="Office">'
    '<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>'
    '<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>'
    + "".join(
        f'<a:{slot}><a:srgbClr val="{value}"/></a:{slot}>'
        for slot, value in (
            ("dk2", "44546A"), ("lt2", "E7E6E6"), ("accent1", "4472C4"),
            ("accent2", "ED7D31"), ("accent3", "A5A5A5"), ("accent4", "FFC000"),
            ("accent5", "5B9BD5"), ("accent6", "70AD47"), ("hlink", "0563C1"),
            ("folHlink", "954F72"),
        )
    )
    + "</a:clrScheme>"
    '<a:fontScheme name="Office">'
    '<a:majorFont><a:latin typeface="Calibri Light"/><a:ea typeface=""/><a:cs typeface=""/>'
    "</a:majorFont>"
    '<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>'
    "</a:minorFont></a:fontScheme>"
    '<a:fmtScheme name="Office">' + _theme_fill_styles()
    + "<a:lnStyleLst>"
    + '<a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>' * 3
    + "</a:lnStyleLst>"
    + "<a:effectStyleLst>" + "<a:effectStyle><a:effectLst/></a:effectStyle>" * 3
    + "</a:effectStyleLst>"
    + "<a:bgFillStyleLst>"
    + '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>' * 3
    + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements>"
    "<a:objectDefaults/><a:extraClrSchemeLst/></a:theme>"
)


def content_types(overrides, with_png):
    defaults = (
        '<Default Extension="rels" '
        'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
    )
    if with_png:
        defaults += '<Default Extension="png" ContentType="image/png"/>'
    items = "".join(
        f'<Override PartName="{name}" ContentType="{ctype}"/>' for name, ctype in overrides
    )
    return XML_DECL + f'<Types xmlns="{CT_NS}">{defaults}{items}</Types>'


def relationships(entries):
    items = "".join(
        f'<Relationship Id="{rel_id}" Type="{rel_type}" Target="{target}"/>'
        for rel_id, rel_type, target in entries
    )
    return XML_DECL + f'<Relationships xmlns="{PKG_RELS_NS}">{items}</Relationships>'


class Package:
    """Collects the parts of one document and writes them as a zip."""

    def __init__(self, title):
        self.title = title
        self.overrides = [
            ("/word/document.xml", MAIN_CT),
            ("/word/styles.xml", WML_CT + "styles+xml"),
            ("/word/settings.xml", WML_CT + "settings+xml"),
            ("/word/webSettings.xml", WML_CT + "webSettings+xml"),
            ("/word/fontTable.xml", WML_CT + "fontTable+xml"),
            ("/word/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"),
            ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
            (
                "/docProps/app.xml",
                "application/vnd.openxmlformats-officedocument.extended-properties+xml",
            ),
        ]
        self.document_rels = [
            ("rId1", REL_BASE + "/styles", "styles.xml"),
            ("rId2", REL_BASE + "/settings", "settings.xml"),
            ("rId3", REL_BASE + "/webSettings", "webSettings.xml"),
            ("rId4", REL_BASE + "/fontTable", "fontTable.xml"),
            ("rId5", REL_BASE + "/theme", "theme/theme1.xml"),
        ]
        self.extra_parts = []  # (name, bytes, stored)
        self.has_png = False

    def add_header_footer(self, kind, number, text, with_page_field=False):
        rel_id = f"rId{len(self.document_rels) + 1}"
        name = f"{kind}{number}.xml"
        self.document_rels.append((rel_id, REL_BASE + "/" + kind, name))
        self.overrides.append((f"/word/{name}", WML_CT + kind + "+xml"))
        xml = header_footer_part(kind, text, with_page_field)
        self.extra_parts.append(("word/" + name, xml.encode("utf-8"), False))
        return rel_id

    def add_image(self, number, data):
        rel_id = f"rId{len(self.document_rels) + 1}"
        name = f"media/image{number}.png"
        self.document_rels.append((rel_id, REL_BASE + "/image", name))
        # Word stores already-compressed media without deflating them again.
        self.extra_parts.append(("word/" + name, data, True))
        self.has_png = True
        return rel_id

    def write(self, path, document, pages):
        package_rels = relationships(
            [
                ("rId1", REL_BASE + "/officeDocument", "word/document.xml"),
                (
                    "rId2",
                    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                    "core-properties",
                    "docProps/core.xml",
                ),
                ("rId3", REL_BASE + "/extended-properties", "docProps/app.xml"),
            ]
        )
        entries = [
            ("[Content_Types].xml", content_types(self.overrides, self.has_png).encode(), False),
            ("_rels/.rels", package_rels.encode(), False),
            ("docProps/core.xml", CORE_XML.format(title=escape(self.title)).encode(), False),
            ("docProps/app.xml", APP_XML.format(pages=pages).encode(), False),
            ("word/document.xml", document.encode("utf-8"), False),
            ("word/_rels/document.xml.rels", relationships(self.document_rels).encode(), False),
            ("word/styles.xml", STYLES_XML.encode(), False),
            ("word/settings.xml", SETTINGS_XML.encode(), False),
            ("word/webSettings.xml", WEB_SETTINGS_XML.encode(), False),
            ("word/fontTable.xml", FONT_TABLE_XML.encode(), False),
            ("word/theme/theme1.xml", THEME_XML.encode(), False),
        ] + self.extra_parts
        temporary = path + ".part"
        with zipfile.ZipFile(temporary, "w") as archive:
            for name, data, stored in entries:
                info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
                archive.writestr(info, data)
        os.replace(temporary, path)


def small_document(rng, path, number):
    package = Package(f"Letter {number}")
    writer = Writer(rng)
    body = [paragraph(f"Letter {number}", "Heading1")]
    body += [writer.body_paragraph(5) for _ in range(5)]
    package.write(path, document_xml("".join(body), section_properties([], False)), 1)


def medium_document(rng, path, number):
    package = Package(f"Report {number}")
    title_page = number % 4 == 0
    references = [
        ("header", "default", package.add_header_footer("header", 1, f"Report {number}")),
        ("footer", "default", package.add_header_footer("footer", 1, "Internal", True)),
    ]
    if title_page:
        references.append(
            ("header", "first", package.add_header_footer("header", 2, f"Cover of report {number}"))
        )
    writer = Writer(rng)
    body = []
    for page in range(20):
        body.append(paragraph(f"Chapter {page + 1}", "Heading1", page_break_before=page > 0))
        body += [writer.body_paragraph(6) for _ in range(5)]
        if page == 3:
            body.append(table(rng, 12, 4))
    package.write(path, document_xml("".join(body), section_properties(references, title_page)), 20)


def large_document(rng, path, number, image_count, side):
    package = Package(f"Catalogue {number}")
    references = [("header", "default", package.add_header_footer("header", 1, "Catalogue"))]
    body = [paragraph(f"Catalogue {number}", "Heading1")]
    for image in range(1, image_count + 1):
        rel_id = package.add_image(image, png(rng, side, side))
        body.append(paragraph(sentence(rng, 12)))
        body.append(drawing(rel_id, image, side, side))
    package.write(path, document_xml("".join(body), section_properties(references, False)), 2)


def kind_of(index, count, large_count, medium_share):
    # Spread the large documents evenly so any prefix of the corpus is mixed too.
    if large_count and index % max(1, count // large_count) == count // large_count // 2:
        return "large"
    return "medium" if (index * 7) % 10 < medium_share * 10 else "small"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build/release/bench/corpus")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument(
        "--large", type=int, default=None, help="how many large documents (default: one in 20)"
    )
    parser.add_argument("--medium-share", type=float, default=0.4)
    parser.add_argument("--images", type=int, default=3, help="images per large document")
    parser.add_argument("--image-side", type=int, default=700, help="image width in pixels")
    parser.add_argument("--seed", type=int, default=20240101)
    args = parser.parse_args()

    if args.large is None:
        args.large = max(1, args.count // 20)
    os.makedirs(args.folder, exist_ok=True)
    rng = random.Random(args.seed)
    counts = {"small": 0, "medium": 0, "large": 0}
    total = 0
    for index in range(args.count):
        kind = kind_of(index, args.count, args.large, args.medium_share)
        counts[kind] += 1
        path = os.path.join(args.folder, f"{index:03d}-{kind}.docx")
        if kind == "small":
            small_document(rng, path, index)
        elif kind == "medium":
            medium_document(rng, path, index)
        else:
            large_document(rng, path, index, args.images, args.image_side)
        total += os.path.getsize(path)
    print(
        f"corpus: {args.count} documents in {args.folder} "
        f"({counts['small']} small, {counts['medium']} medium, {counts['large']} large), "
        f"{total / 1e6:.1f} MB"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
