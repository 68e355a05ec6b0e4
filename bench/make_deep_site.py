#!/usr/bin/env python3
"""Writes a site whose page holds containers nested DEPTH deep, with VIEWPORTS enabled
viewports, for timing export and for comparing the styles a browser computes.

OUT/site.quillora  page "index": a chain of Blocks, each with its own width, left, colours
                   and link colour, some of them changed in some viewports, and a link in each
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_runaway_sites import obj, prop  # noqa: E402

WIDTH = 240  # pixels per viewport range


def viewports(count):
    return [{"name": "V%d" % i, "media-min-width": "%dpx" % (i * WIDTH), "media-max-width": "%dpx" % (i * WIDTH + WIDTH - 1),
             "page-width": "100%", "enable": "yes"} for i in range(count)]


def level(depth, count, child):
    props = {"name": "Level%d" % depth, "left": "%dpx" % (depth % 7), "width": "%d%%" % (90 + depth % 10),
             "background-color": "#%02x%02x%02x" % (depth * 7 % 256, depth * 13 % 256, depth * 29 % 256),
             "link-color": "#%02x0000" % (depth * 17 % 256), "padding-left": "1px",
             "innerHTML": '<a href="#l%d">link %d</a>' % (depth, depth)}
    block = obj("Block", props, [child] if child else None)
    # Every third level changes its width, font size and alignment in one of the viewports.
    lists = []
    for v in range(count):
        changed = {}
        if depth % 3 == 0 and v == depth % count:
            changed = {"width": "%d%%" % (50 + depth % 40), "font-size": "%dpx" % (10 + depth % 9),
                       "text-align": ["left", "center", "right"][depth % 3]}
        lists.append({"propertylist": [prop(k, val) for k, val in changed.items()], "viewportpropertylist": None})
    block["object"]["viewportpropertylist"] = lists or None
    return block


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--depth", type=int, default=300)
    parser.add_argument("--viewports", type=int, default=5)
    arguments = parser.parse_args()
    child = None
    for depth in range(arguments.depth, 0, -1):
        child = level(depth, arguments.viewports, child)
    page = obj("Page", {"name": "index"}, [child])
    page["object"]["viewportpropertylist"] = [{"propertylist": [], "viewportpropertylist": None}] * arguments.viewports or None
    site = obj("Site", {"name": "deep", "viewport": json.dumps(viewports(arguments.viewports))}, [page])
    # The site keeps the one list its definition's default viewport gave it.
    site["object"]["viewportpropertylist"] = [{"propertylist": [], "viewportpropertylist": None}]
    site["object"]["sharedobject"] = None
    site["version"] = 1
    os.makedirs(arguments.out, exist_ok=True)
    with open(os.path.join(arguments.out, "site.quillora"), "w") as f:
        json.dump(site, f)


if __name__ == "__main__":
    main()
