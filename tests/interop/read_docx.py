#!/usr/bin/python3
"""Prints what python-docx reads from the first section's header and footer stories.

Output, one JSON object: for "header", "footer" and (when the section has a distinct
first page) "first_page_header", either null (no part: linked to nothing) or
{"paragraphs": [...], "tables": [cell texts], "images": [content types]}, where each
paragraph is {"text", "alignment", "list", "runs": [{"text", "font", "size", "color",
"bold", "italic", "underline"}]}, "list" being the number format of the paragraph's
own list level as the document's numbering part defines it (null: not in a list). Plus "first_page_distinct".
"""

import json
import sys

import docx
from docx.oxml.ns import qn


def run_reading(run):
    font = run.font
    color = font.color.rgb if font.color is not None and font.color.type is not None else None
    return {
        "text": run.text,
        "font": font.name,
        "size": font.size.pt if font.size is not None else None,
        "color": str(color) if color is not None else None,
        "bold": run.bold,
        "italic": run.italic,
        "underline": run.underline if isinstance(run.underline, (bool, type(None))) else str(run.underline),
    }


NUMBERING = None  # the document's numbering part element, when it has one


def list_format(paragraph):
    p_pr = paragraph._p.pPr
    if p_pr is None or p_pr.numPr is None or p_pr.numPr.numId is None or NUMBERING is None:
        return None
    level = p_pr.numPr.ilvl.val if p_pr.numPr.ilvl is not None else 0
    abstract = NUMBERING.xpath('./w:num[@w:numId="%d"]/w:abstractNumId/@w:val'
                               % p_pr.numPr.numId.val)
    if not abstract:
        return "missing:%d" % p_pr.numPr.numId.val
    formats = NUMBERING.xpath('./w:abstractNum[@w:abstractNumId="%s"]/w:lvl[@w:ilvl="%d"]'
                              '/w:numFmt/@w:val' % (abstract[0], level))
    return formats[0] if formats else None


def paragraph_reading(paragraph):
    alignment = paragraph.alignment
    return {
        "text": paragraph.text,
        "alignment": int(alignment) if alignment is not None else None,
        "list": list_format(paragraph),
        "runs": [run_reading(run) for run in paragraph.runs],
    }


def image_content_types(story):
    """Content types of the parts that the story's pictures point at."""
    types = []
    for blip in story._element.iter(qn("a:blip")):
        rel_id = blip.get(qn("r:embed"))
        part = story.part.related_parts.get(rel_id)
        types.append(part.content_type if part is not None else "missing:" + str(rel_id))
    return types


def story_reading(story):
    if story.is_linked_to_previous:
        return None
    cells = [cell.text for table in story.tables for row in table.rows for cell in row.cells]
    return {
        "paragraphs": [paragraph_reading(p) for p in story.paragraphs],
        "tables": cells,
        "images": image_content_types(story),
    }


def main():
    global NUMBERING
    document = docx.Document(sys.argv[1])
    try:
        NUMBERING = document.part.numbering_part.element
    except (KeyError, NotImplementedError):
        NUMBERING = None
    section = document.sections[0]
    reading = {
        "first_page_distinct": bool(section.different_first_page_header_footer),
        "header": story_reading(section.header),
        "footer": story_reading(section.footer),
    }
    if reading["first_page_distinct"]:
        reading["first_page_header"] = story_reading(section.first_page_header)
    json.dump(reading, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
