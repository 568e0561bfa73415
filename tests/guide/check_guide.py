#!/usr/bin/python3
"""Checks a copy of the user guide the way a reader meets it.

    check_guide.py GUIDE_DIR [--version VERSION] [--lang LANG]

Every local link and picture of every page must name a file inside the guide folder (and an
anchor that the page holds), every page must be reachable from index.html, and every picture
must stay small. With --version (the built copy) every page must show that version and no
placeholder may be left. With --lang every page must declare that language (<html lang=...>),
so a page added in another language is caught. Prints each fault and exits 1 when there is any.
"""
import argparse
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

PICTURE_LIMIT = 150 * 1024
PLACEHOLDER = "@PROJECT_VERSION@"


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []  # (tag, attribute value)
        self.anchors = set()
        self.lang = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "html":
            self.lang = attrs.get("lang")
        for key in ("id", "name") if tag == "a" else ("id",):
            if attrs.get(key):
                self.anchors.add(attrs[key])
        for key in ("href", "src"):
            if attrs.get(key) is not None:
                self.links.append((tag, attrs[key]))


def read_page(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    page = Page()
    page.feed(text)
    page.close()
    return text, page


def check(root, version, lang=None):
    root = os.path.realpath(root)
    faults = []
    if not os.path.isfile(os.path.join(root, "index.html")):
        return [f"{root}: no index.html"]

    pages = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(".html"):
                full = os.path.join(folder, name)
                pages[os.path.relpath(full, root)] = read_page(full)

    reached = set()
    for rel, (text, page) in sorted(pages.items()):
        if version is not None:
            if PLACEHOLDER in text:
                faults.append(f"{rel}: {PLACEHOLDER} was not replaced")
            if version not in text:
                faults.append(f"{rel}: does not show the version {version}")
        if lang is not None and page.lang != lang:
            faults.append(f"{rel}: the page is not marked as written in '{lang}' (lang={page.lang!r})")
        for tag, value in page.links:
            parts = urlsplit(value)
            if parts.scheme or parts.netloc:
                faults.append(f"{rel}: {value}: the guide links only to its own files")
                continue
            target = os.path.realpath(
                os.path.join(root, os.path.dirname(rel), unquote(parts.path))) if parts.path else \
                os.path.join(root, rel)
            shown = f"{rel}: <{tag}> {value}"
            if os.path.commonpath([root, target]) != root:
                faults.append(f"{shown}: points outside the guide")
                continue
            if not os.path.isfile(target):
                faults.append(f"{shown}: no such file")
                continue
            target_rel = os.path.relpath(target, root)
            if target_rel in pages:
                reached.add(target_rel)
                if parts.fragment and parts.fragment not in pages[target_rel][1].anchors:
                    faults.append(f"{shown}: {target_rel} has no anchor '{parts.fragment}'")
            if tag == "img":
                size = os.path.getsize(target)
                if size > PICTURE_LIMIT:
                    faults.append(f"{shown}: {size} bytes, more than {PICTURE_LIMIT}")

    # A page no link leads to is a page no reader finds.
    seen, todo = {"index.html"}, ["index.html"]
    links = {rel: set() for rel in pages}
    for rel, (_, page) in pages.items():
        for tag, value in page.links:
            parts = urlsplit(value)
            if tag == "a" and not parts.scheme and parts.path:
                target = os.path.relpath(os.path.realpath(
                    os.path.join(root, os.path.dirname(rel), unquote(parts.path))), root)
                if target in pages:
                    links[rel].add(target)
    while todo:
        for target in links[todo.pop()]:
            if target not in seen:
                seen.add(target)
                todo.append(target)
    for rel in sorted(set(pages) - seen):
        faults.append(f"{rel}: no link from index.html leads here")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("guide")
    parser.add_argument("--version")
    parser.add_argument("--lang")
    args = parser.parse_args()
    faults = check(args.guide, args.version, args.lang)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{args.guide}: every link and picture resolves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
