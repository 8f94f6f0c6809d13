#!/usr/bin/env python3
"""Writes the sample documents shipped in resources/Samples.

They are built here from plain WordprocessingML so every byte is our own. Run it again
after changing it; the output is deterministic (fixed zip timestamps).
"""
import os
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT = "application/vnd.openxmlformats-officedocument.wordprocessingml."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
ROOT = f'xmlns:w="{W}" xmlns:r="{R}"'

# Page sizes in twentieths of a point: (width, height).
A4 = (11906, 16838)
LETTER = (12240, 15840)
LEGAL = (12240, 20160)
A5_LANDSCAPE = (11906, 8391)


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def para(text="", style=None, align=None, bold=False, frame=None):
    ppr = ""
    if style:
        ppr += f'<w:pStyle w:val="{style}"/>'
    if frame:
        ppr += frame
    if align:
        ppr += f'<w:jc w:val="{align}"/>'
    rpr = "<w:rPr><w:b/></w:rPr>" if bold else ""
    run = f'<w:r>{rpr}<w:t xml:space="preserve">{esc(text)}</w:t></w:r>' if text else ""
    return f"<w:p>{'<w:pPr>' + ppr + '</w:pPr>' if ppr else ''}{run}</w:p>"


def page_field(prefix):
    return (f'<w:p><w:pPr><w:pStyle w:val="Footer"/><w:jc w:val="center"/></w:pPr>'
            f'<w:r><w:t xml:space="preserve">{esc(prefix)}</w:t></w:r>'
            '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
            '<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r>'
            '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')


def table(rows):
    grid = "".join('<w:gridCol w:w="3000"/>' for _ in rows[0])
    body = "".join(
        "<w:tr>" + "".join(f"<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr>{para(c)}</w:tc>" for c in row) + "</w:tr>"
        for row in rows)
    borders = "".join(f'<w:{side} w:val="single" w:sz="4" w:space="0" w:color="808080"/>'
                      for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    return (f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>{borders}</w:tblBorders></w:tblPr>'
            f"<w:tblGrid>{grid}</w:tblGrid>{body}</w:tbl>")


STYLES = (DECL + f"<w:styles {ROOT}>"
          '<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif" w:cs="Liberation Serif"/>'
          '<w:sz w:val="22"/><w:szCs w:val="22"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="120"/></w:pPr></w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>'
          '<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:qFormat/>'
          '<w:rPr><w:b/><w:sz w:val="40"/></w:rPr></w:style>'
          '<w:style w:type="paragraph" w:styleId="Header"><w:name w:val="header"/><w:basedOn w:val="Normal"/>'
          '<w:pPr><w:tabs><w:tab w:val="center" w:pos="4680"/><w:tab w:val="right" w:pos="9360"/></w:tabs><w:spacing w:after="0"/></w:pPr></w:style>'
          '<w:style w:type="paragraph" w:styleId="Footer"><w:name w:val="footer"/><w:basedOn w:val="Normal"/>'
          '<w:pPr><w:tabs><w:tab w:val="center" w:pos="4680"/><w:tab w:val="right" w:pos="9360"/></w:tabs><w:spacing w:after="0"/></w:pPr></w:style>'
          '<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/></w:style>'
          "</w:styles>")

SETTINGS = DECL + f'<w:settings {ROOT}><w:defaultTabStop w:val="720"/><w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>'


def build(path, body, page, stories=(), title_page=False):
    """stories: (kind, type, inner xml) with kind header/footer, type default/first."""
    overrides = [("/word/document.xml", CT + "document.main+xml"),
                 ("/word/styles.xml", CT + "styles+xml"),
                 ("/word/settings.xml", CT + "settings+xml")]
    doc_rels = [("rId1", "styles", "styles.xml"), ("rId2", "settings", "settings.xml")]
    references = ""
    parts = {}
    for number, (kind, kind_type, inner) in enumerate(stories, start=1):
        name = f"{kind}{number}.xml"
        tag = "w:hdr" if kind == "header" else "w:ftr"
        parts["word/" + name] = DECL + f"<{tag} {ROOT}>{inner}</{tag}>"
        overrides.append(("/word/" + name, CT + kind + "+xml"))
        rid = f"rId{len(doc_rels) + 1}"
        doc_rels.append((rid, kind, name))
        references += f'<w:{kind}Reference w:type="{kind_type}" r:id="{rid}"/>'
    width, height = page
    orient = ' w:orient="landscape"' if width > height else ""
    sect = (f"<w:sectPr>{references}<w:pgSz w:w=\"{width}\" w:h=\"{height}\"{orient}/>"
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>'
            f"{'<w:titlePg/>' if title_page else ''}</w:sectPr>")
    parts["word/document.xml"] = DECL + f"<w:document {ROOT}><w:body>{body}{sect}</w:body></w:document>"
    parts["word/styles.xml"] = STYLES
    parts["word/settings.xml"] = SETTINGS
    parts["word/_rels/document.xml.rels"] = DECL + f'<Relationships xmlns="{RELS}">' + "".join(
        f'<Relationship Id="{i}" Type="{REL}{t}" Target="{target}"/>' for i, t, target in doc_rels) + "</Relationships>"
    parts["_rels/.rels"] = DECL + f'<Relationships xmlns="{RELS}"><Relationship Id="rId1" Type="{REL}officeDocument" Target="word/document.xml"/></Relationships>'
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             + "".join(f'<Override PartName="{n}" ContentType="{t}"/>' for n, t in overrides) + "</Types>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in [("[Content_Types].xml", types)] + sorted(parts.items()):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(info, data)


def lorem(count, start=1):
    return "".join(para(f"Paragraph {n}. This sample text fills the page so that headers and footers "
                        "can be seen on more than one page after a run.") for n in range(start, start + count))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    build(os.path.join(folder, "Letter A4 with header and footer.docx"),
          para("Brindlecote Letters", "Title") + para("Dear reader,") + lorem(6)
          + para("With kind regards,") + para("The Folioquill team"),
          A4,
          stories=[("header", "default", para("Brindlecote Letters\tReference 2026/001", "Header")),
                   ("footer", "default", page_field("Page "))])
    build(os.path.join(folder, "Report Letter size with distinct title page.docx"),
          para("Quarterly Report", "Title", align="center") + para("A title page with a header of its own.", align="center")
          + '<w:p><w:r><w:br w:type="page"/></w:r></w:p>' + lorem(30),
          LETTER, title_page=True,
          stories=[("header", "first", para("TITLE PAGE HEADER", "Header", align="center", bold=True)),
                   ("header", "default", para("Quarterly Report", "Header", align="right")),
                   ("footer", "default", page_field("Page "))])
    frame = '<w:framePr w:w="3000" w:hSpace="180" w:wrap="around" w:vAnchor="text" w:hAnchor="margin" w:xAlign="right" w:y="1"/>'
    build(os.path.join(folder, "Contract Legal size with frame and table.docx"),
          para("Service Contract", "Title") + para("Framed note: signed copies only.", frame=frame)
          + lorem(3) + table([["Party", "Role", "Signed"], ["Brindlecote", "Supplier", "Yes"], ["Customer", "Client", "No"]])
          + lorem(3, 4),
          LEGAL)
    build(os.path.join(folder, "Memo A5 landscape without header.docx"),
          para("Memo", "Title") + para("To: everyone") + para("This memo has no header or footer yet."),
          A5_LANDSCAPE)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "Samples"))
