#!/usr/bin/python3
"""Finishes the web build's page: writes its service worker, the host's read-me and nginx configuration,
and packs the archive.

usage: finish_page.py PAGE_DIR HOST_DIR ARCHIVE VERSION FILE...
FILE... are the page's files, relative to PAGE_DIR. The service worker (sw.js) keeps them in a cache
named by a digest of their contents; README.txt and quorb.nginx.conf (in HOST_DIR) give the
Content-Security-Policy the page needs, which admits index.html's inline scripts by their digests. The
archive holds the page's files, sw.js, README.txt and quorb.nginx.conf.
"""
import base64
import hashlib
import json
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
INLINE_SCRIPT = re.compile(r"<script>(.*?)</script>", re.S)


def policy(index_html):
    """The Content-Security-Policy the page runs under: its own scripts, its inline ones by digest, and
    the compiling of its own WebAssembly."""
    digests = [base64.b64encode(hashlib.sha256(body.encode()).digest()).decode()
               for body in INLINE_SCRIPT.findall(index_html)]
    sources = " ".join(["'self'", "'wasm-unsafe-eval'"] + [f"'sha256-{d}'" for d in digests])
    return f"script-src {sources}; object-src 'none'; base-uri 'none'"


def fill(template, values):
    with open(os.path.join(HERE, template), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    return text


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(page, host, archive, version, *files):
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(page, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read() + b"\0")
    write(os.path.join(page, "sw.js"), fill("sw.js", {"BUILD": digest.hexdigest()[:16],
                                                       "FILES": json.dumps(list(files))}))
    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        csp = policy(f.read())
    values = {"CSP": csp, "VERSION": version}
    write(os.path.join(host, "README.txt"), fill("README.txt", values))
    write(os.path.join(host, "quorb.nginx.conf"), fill("quorb.nginx.conf", values))
    with zipfile.ZipFile(archive + ".part", "w", zipfile.ZIP_DEFLATED) as z:
        for name in (*files, "sw.js"):
            z.write(os.path.join(page, name), name)
        for name in ("README.txt", "quorb.nginx.conf"):
            z.write(os.path.join(host, name), name)
    os.replace(archive + ".part", archive)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        raise SystemExit(__doc__.splitlines()[3])
    main(*sys.argv[1:])
