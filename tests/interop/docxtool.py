"""Makes and reads .docx files with python-docx, a reader independent of our engine.

  docxtool.py make DIR       writes a small corpus into DIR
  docxtool.py dump FILE...   prints {file: {"header": [...], "footer": [...]}} as JSON
  docxtool.py pages N PATH   writes a document of N pages (page breaks) to PATH
"""
import json
import os
import sys

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn


def document(path, header="", footer="", protect=False):
    d = docx.Document()
    d.add_paragraph("Body of " + os.path.basename(path))
    if header:
        d.sections[0].header.paragraphs[0].text = header
    if footer:
        d.sections[0].footer.paragraphs[0].text = footer
    if protect:
        p = OxmlElement("w:documentProtection")
        p.set(qn("w:edit"), "readOnly")
        p.set(qn("w:enforcement"), "1")
        p.set(qn("w:hashValue"), "q2l8WDgnj1ZVPGgT1Ac0Mw==")
        p.set(qn("w:saltValue"), "mTUW3yO8A84cgd5LWFG1LA==")
        d.settings.element.append(p)
    d.save(path)


def make(root):
    os.makedirs(os.path.join(root, "docs", "sub", "deeper"), exist_ok=True)
    os.makedirs(os.path.join(root, "empty"), exist_ok=True)
    for name in ["docs/a.docx", "docs/b.docx", "docs/sub/c.docx", "docs/sub/deeper/d.docx"]:
        document(os.path.join(root, name), header="Old header", footer="Old footer")
    document(os.path.join(root, "locked.docx"), header="Locked", protect=True)
    document(os.path.join(root, "good.docx"), header="Old header")
    document(os.path.join(root, "plain.docx"))
    with open(os.path.join(root, "notes.txt"), "w") as f:
        f.write("not a document")
    with open(os.path.join(root, "broken.docx"), "wb") as f:
        f.write(b"PK\x03\x04 this is no zip")


def story(part):
    return [p.text for p in part.paragraphs]


def pages(count, path):
    d = docx.Document()
    for page in range(1, count + 1):
        d.add_paragraph("Body page %d" % page)
        if page < count:
            d.add_page_break()
    d.save(path)


def instructions(part):
    return [t.text for t in part._element.iter(qn("w:instrText"))] + \
        [f.get(qn("w:instr")) for f in part._element.iter(qn("w:fldSimple"))]


def dump(files):
    out = {}
    for path in files:
        s = docx.Document(path).sections[0]
        out[path] = {"header": story(s.header), "footer": story(s.footer),
                     "headerSizes": [r.font.size.pt if r.font.size else None
                                     for p in s.header.paragraphs for r in p.runs],
                     "footerBold": [bool(r.bold) for p in s.footer.paragraphs for r in p.runs],
                     "footerAlignment": [str(p.alignment) for p in s.footer.paragraphs],
                     "footerFields": instructions(s.footer)}
    print(json.dumps(out))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "pages":
        pages(int(sys.argv[2]), sys.argv[3])
    else:
        dump(sys.argv[2:])
