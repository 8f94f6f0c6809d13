#!/usr/bin/python3
"""Mutates real .docx packages and runs folioquill-batch --overwrite on copies of them.

A run may refuse a document, but it must never leave a damaged or half-edited original:

  * a run that exits non-zero leaves the file byte for byte as it was, or replaces it with
    a complete, valid result (a zip that python-docx opens, carrying the typed header);
  * a run that exits 0 leaves a valid result carrying the typed header and footer;
  * the typed text never lands in the body;
  * no run hangs (timeout) or dies of a signal, and every exit status is 0 or 1.

Each finding is kept (the mutated input, the command's messages) in the findings folder.

  tools/fuzz-overwrite.py --batch build/release/src/batch/folioquill-batch \\
      --minutes 30 [--corpus DIR ...] [--findings DIR] [--seed N]

Needs only Debian's python3 and python3-docx. Run it under `nice`; it is not part of CI.
"""
import argparse
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

import docx

HEADER = "FUZZHEAD"
FOOTER = "FUZZFOOT"
TIMEOUT = 60


def corpus_files(folders):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            files += [os.path.join(root, n) for n in names if n.endswith(".docx")]
    return sorted(files)


# --- mutations ----------------------------------------------------------------------------

def flip_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        data[rng.randrange(len(data))] = rng.randrange(256)
    return bytes(data)


def truncate(data, rng):
    return data[: rng.randrange(1, len(data))]


def rewrite_entries(data, rng, change):
    """Re-zips the package after change(name, bytes) -> bytes or None (dropped)."""
    source = zipfile.ZipFile(io.BytesIO(data))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            content = change(info.filename, source.read(info.filename))
            if content is not None:
                target.writestr(info, content)
    return out.getvalue()


def xml_mutation(text, rng):
    if not text:
        return text
    choice = rng.randrange(7)
    at = rng.randrange(len(text))
    if choice == 0:  # cut the part short
        return text[:at]
    if choice == 1:  # drop a few characters
        return text[:at] + text[at + rng.randint(1, 12):]
    if choice == 2:  # duplicate an attribute
        start = text.find(b' w:', at)
        end = text.find(b'"', text.find(b'="', start) + 2) + 1 if start >= 0 else -1
        if start >= 0 and end > start:
            return text[:end] + text[start:end] + text[end:]
        return text
    if choice == 3:  # rename a closing tag
        close = text.find(b"</", at)
        return text[: close + 2] + b"x" + text[close + 2:] if close >= 0 else text
    if choice == 4:  # many empty paragraphs (inflates well, small on disk)
        body = text.find(b"<w:body>")
        if body >= 0:
            return text[: body + 8] + b"<w:p/>" * rng.choice([10, 1000, 200000]) + text[body + 8:]
        return text
    if choice == 5:  # an undeclared prefix
        return text.replace(b"<w:p>", b"<q:p>", 1)
    return text[:at] + bytes([rng.randrange(256)]) + text[at + 1:]


def mutate_part(data, rng):
    names = [n for n in zipfile.ZipFile(io.BytesIO(data)).namelist() if n.endswith(("xml", "rels"))]
    victim = rng.choice(names)
    return rewrite_entries(
        data, rng, lambda name, content: xml_mutation(content, rng) if name == victim else content)


def drop_part(data, rng):
    names = zipfile.ZipFile(io.BytesIO(data)).namelist()
    victim = rng.choice(names)
    return rewrite_entries(data, rng, lambda name, content: None if name == victim else content)


def lie_about_size(data, rng):
    """A central directory (and sometimes the local header) that lies about a size."""
    data = bytearray(data)
    offsets = []
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        offsets.append(at)
        at = data.find(b"PK\x01\x02", at + 4)
    if not offsets:
        return bytes(data)
    at = rng.choice(offsets)
    field = at + rng.choice([20, 24])
    size = struct.unpack_from("<I", data, field)[0]
    struct.pack_into("<I", data, field, max(0, size + rng.choice([-50, -1, 1, 100, 1 << 30])) & 0xFFFFFFFF)
    if rng.random() < 0.5:
        local = struct.unpack_from("<I", data, at + 42)[0]
        if local + 26 < len(data):
            struct.pack_into("<I", data, local + 22, struct.unpack_from("<I", data, field)[0])
    return bytes(data)


MUTATIONS = [flip_bytes, truncate, mutate_part, mutate_part, mutate_part, drop_part, lie_about_size]


def mutate(data, rng):
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        try:
            data = rng.choice(MUTATIONS)(data, rng)
        except Exception:  # a mutation of an already broken zip: keep what we have
            pass
    return data


# --- checks -------------------------------------------------------------------------------

def problems(path):
    """What another reader finds wrong with the package: a set of short texts."""
    found = set()
    try:
        with zipfile.ZipFile(path) as z:
            if z.testzip():
                found.add("bad CRC")
    except Exception:  # noqa: BLE001 - any failure to read is the finding
        return {"not a zip"}
    try:
        docx.Document(path)
    except Exception:  # noqa: BLE001
        found.add("python-docx cannot open it")
    return found


def parts_holding(path, text):
    """Entries that hold text; entries that cannot be read (copied as they were) are left out."""
    found = []
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            try:
                if text.encode() in z.read(name):
                    found.append(name)
            except Exception:  # noqa: BLE001
                pass
    return found


def main_part(path):
    with zipfile.ZipFile(path) as z:
        rels = z.read("_rels/.rels").decode(errors="replace")
    at = rels.find("/officeDocument\"")
    target = rels[rels.find('Target="', at) + 8:] if at >= 0 else ""
    return target[: target.find('"')].lstrip("/")


def judge(input_path, output_path, status):
    """Why the written result is not acceptable, or None."""
    new = problems(output_path) - problems(input_path)
    if new:
        return "exit %d, result has new faults: %s" % (status, ", ".join(sorted(new)))
    try:
        main = main_part(output_path)
        if main in parts_holding(output_path, HEADER) + parts_holding(output_path, FOOTER):
            return "exit %d, typed text in the body" % status
        if not any("header" in n for n in parts_holding(output_path, HEADER)):
            return "exit %d, result without the typed header" % status
        if status == 0 and not any("footer" in n for n in parts_holding(output_path, FOOTER)):
            return "exit 0, result without the typed footer"
    except Exception as error:  # noqa: BLE001
        return "exit %d, result unreadable: %s" % (status, error)
    return None


def run_once(batch, original, work):
    target = os.path.join(work, "doc.docx")
    before = os.path.join(work, "input.bin")
    with open(target, "wb") as f:
        f.write(original)
    with open(before, "wb") as f:
        f.write(original)
    try:
        process = subprocess.run(
            [batch, "--overwrite", "--header-text", HEADER, "--footer-text", FOOTER, target],
            capture_output=True, timeout=TIMEOUT,
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
    except subprocess.TimeoutExpired:
        return "hang (no end within %d s)" % TIMEOUT, ""
    messages = process.stderr.decode(errors="replace")
    if process.returncode not in (0, 1):
        return "exit status %d" % process.returncode, messages
    with open(target, "rb") as f:
        after = f.read()
    if process.returncode == 1 and after == original:
        return None, messages
    if process.returncode == 0 and after == original:
        return "exit 0 without writing", messages
    why = judge(before, target, process.returncode)
    if why:
        return why, messages
    leftovers = [n for n in os.listdir(work) if n not in ("doc.docx", "input.bin", "config")]
    if leftovers:
        return "files left beside the document: %s" % leftovers, messages
    return None, messages


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--batch", required=True)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--corpus", nargs="*", default=[
        os.path.join(here, "..", "resources", "Samples"),
        os.path.join(here, "..", "tests", "docengine", "data")])
    parser.add_argument("--findings", default="fuzz-findings")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()

    seeds = corpus_files(args.corpus)
    if not seeds:
        sys.exit("no .docx files in " + " ".join(args.corpus))
    rng = random.Random(args.seed)
    os.makedirs(args.findings, exist_ok=True)
    originals = {path: open(path, "rb").read() for path in seeds}
    start = time.time()
    runs = refused = written = 0
    findings = []
    with tempfile.TemporaryDirectory(prefix="fuzz-overwrite-") as work:
        while time.time() - start < args.minutes * 60:
            seed = rng.choice(seeds)
            data = mutate(originals[seed], rng)
            problem, messages = run_once(args.batch, data, work)
            runs += 1
            if problem is None:
                with open(os.path.join(work, "doc.docx"), "rb") as f:
                    if f.read() == data:
                        refused += 1
                    else:
                        written += 1
            else:
                name = os.path.join(args.findings, "finding-%04d.docx" % len(findings))
                with open(name, "wb") as f:
                    f.write(data)
                with open(name + ".txt", "w") as f:
                    f.write("%s\nseed document: %s\n\n%s" % (problem, seed, messages))
                findings.append((problem, name))
                print("FINDING:", problem, "->", name, flush=True)
            for entry in os.listdir(work):
                if entry not in ("config",):
                    path = os.path.join(work, entry)
                    shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
            if runs % 100 == 0:
                print("%d runs, %.1f min" % (runs, (time.time() - start) / 60), flush=True)
    minutes = (time.time() - start) / 60
    print("seed %d: %d runs in %.1f min (%.0f runs/min); %d left unchanged, %d written, "
          "%d findings" % (args.seed, runs, minutes, runs / minutes, refused, written,
                           len(findings)))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
