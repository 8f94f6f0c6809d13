#!/usr/bin/python3
"""Documents whose pages show different headers and footers, written with python-docx.

  sectionsdocs.py make DIR    writes firstpage.docx, sections.docx, oddeven.docx and
                              laterfirst.docx
  sectionsdocs.py dump FILE   prints every section's header and footer variants as JSON:
                              [{"header": {...}, "footer": {...}}, ...] with, for each of
                              "default", "first" and "even", {"linked": bool, "text": [...]}
  sectionsdocs.py entries FILE  prints the zip's entries in order with the SHA-256 of each
                              one's content, leaving out the times a zip records

firstpage.docx: two pages; a distinct first page ("Cover header"/"Cover footer"), then
  "Body header"/"Body footer".
sections.docx: three sections of one page each; the first with "One"/"One footer", the
  second unlinked with its own "Two" header (its footer linked), the third linked.
oddeven.docx: three pages with distinct odd ("Odd header") and even ("Even header") pages.
laterfirst.docx: a first section of one page with "One"; a second of two pages with a
  distinct first page whose header it takes from the first section, which has none.
"""
import hashlib
import json
import os
import sys
import zipfile

import docx
from docx.enum.section import WD_SECTION


def set_text(story, text):
    story.is_linked_to_previous = False
    story.paragraphs[0].text = text


def first_page(path):
    d = docx.Document()
    d.add_paragraph("Cover page")
    d.add_page_break()
    d.add_paragraph("Second page")
    s = d.sections[0]
    s.different_first_page_header_footer = True
    set_text(s.first_page_header, "Cover header")
    set_text(s.first_page_footer, "Cover footer")
    set_text(s.header, "Body header")
    set_text(s.footer, "Body footer")
    d.save(path)


def sections(path):
    d = docx.Document()
    d.add_paragraph("Section one")
    set_text(d.sections[0].header, "One")
    set_text(d.sections[0].footer, "One footer")
    d.add_section(WD_SECTION.NEW_PAGE)
    d.add_paragraph("Section two")
    set_text(d.sections[1].header, "Two")
    d.add_section(WD_SECTION.NEW_PAGE)
    d.add_paragraph("Section three")
    d.save(path)


def odd_even(path):
    d = docx.Document()
    for page in range(1, 4):
        d.add_paragraph("Page %d" % page)
        if page < 3:
            d.add_page_break()
    d.settings.odd_and_even_pages_header_footer = True
    s = d.sections[0]
    set_text(s.header, "Odd header")
    set_text(s.even_page_header, "Even header")
    d.save(path)


def later_first(path):
    d = docx.Document()
    d.add_paragraph("Section one")
    set_text(d.sections[0].header, "One")
    d.add_section(WD_SECTION.NEW_PAGE)
    d.add_paragraph("Appendix first page")
    d.add_page_break()
    d.add_paragraph("Appendix second page")
    d.sections[1].different_first_page_header_footer = True
    d.save(path)


def variants(section, kind):
    stories = {"default": getattr(section, kind),
               "first": getattr(section, "first_page_" + kind),
               "even": getattr(section, "even_page_" + kind)}
    return {name: {"linked": story.is_linked_to_previous,
                   "text": [p.text for p in story.paragraphs]
                   if not story.is_linked_to_previous else []}
            for name, story in stories.items()}


def dump(path):
    d = docx.Document(path)
    print(json.dumps([{"header": variants(s, "header"), "footer": variants(s, "footer")}
                      for s in d.sections]))


def entries(path):
    with zipfile.ZipFile(path) as z:
        print(json.dumps([[i.filename, hashlib.sha256(z.read(i)).hexdigest()]
                          for i in z.infolist()]))


if __name__ == "__main__":
    if sys.argv[1] == "entries":
        entries(sys.argv[2])
    elif sys.argv[1] == "make":
        first_page(os.path.join(sys.argv[2], "firstpage.docx"))
        sections(os.path.join(sys.argv[2], "sections.docx"))
        odd_even(os.path.join(sys.argv[2], "oddeven.docx"))
        later_first(os.path.join(sys.argv[2], "laterfirst.docx"))
    else:
        dump(sys.argv[2])
