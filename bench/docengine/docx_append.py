#!/usr/bin/python3
"""python-docx doing one open, header append and save per document, timed.

The comparison point for the engine benchmark: the same corpus, the same kind of edit
(a formatted run appended to the last paragraph of the first section's header), one
open and one save per document. Start-up and import time are not counted.
Run with /usr/bin/python3: Debian's python3-docx is installed for that interpreter.
"""

import argparse
import os
import shutil
import sys
import time

import docx
from docx.shared import Pt, RGBColor


def append_header(source, target):
    document = docx.Document(source)
    header = document.sections[0].header
    paragraphs = header.paragraphs
    paragraph = paragraphs[-1] if paragraphs else header.add_paragraph()
    run = paragraph.add_run("Confidential")
    run.font.name = "Arial"
    run.font.size = Pt(10)
    run.font.color.rgb = RGBColor(0x33, 0x66, 0x99)
    run.bold = True
    document.save(target)


def one_round(documents, output):
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    start = time.perf_counter()
    for source in documents:
        append_header(source, os.path.join(output, os.path.basename(source)))
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("corpus")
    parser.add_argument("--work", default=os.path.join("/tmp", "folioquill-bench"))
    parser.add_argument("--rounds", type=int, default=1)
    args = parser.parse_args()

    documents = sorted(
        os.path.join(args.corpus, name)
        for name in os.listdir(args.corpus)
        if name.endswith(".docx")
    )
    if not documents:
        print(f"no .docx documents in {args.corpus}", file=sys.stderr)
        return 2
    output = os.path.join(args.work, "python-docx")
    seconds = min(one_round(documents, output) for _ in range(max(1, args.rounds)))
    count = len(documents)
    print(f"{'python-docx header append':<28} {seconds:9.3f} s {count / seconds:10.1f} docs/s")
    print(f"RESULT documents={count} python_seconds={seconds:.6f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
