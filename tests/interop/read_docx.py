#!/usr/bin/python3
"""Prints what python-docx reads from the first section's header and footer stories.

Output, one JSON object: for "header", "footer" and (when the section has a distinct
first page) "first_page_header", either null (no part: linked to nothing) or
{"paragraphs": [...], "tables": [cell texts], "images": [content types]}, where each
paragraph is {"text", "alignment", "runs": [{"text", "font", "size", "color", "bold",
"italic", "underline"}]}. Plus "first_page_distinct".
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


def paragraph_reading(paragraph):
    alignment = paragraph.alignment
    return {
        "text": paragraph.text,
        "alignment": int(alignment) if alignment is not None else None,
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
    section = docx.Document(sys.argv[1]).sections[0]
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
