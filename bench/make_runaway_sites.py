#!/usr/bin/env python3
"""Writes the sites that once made export and reading run away, for bench/runaway_sites.sh.

OUT/images/site.quillora    one page naming IMAGES distinct local pictures (OUT/images/pictures/)
                            by file URLs in its text
OUT/groups/site.quillora    OBJECTS blocks with their own names, two more at the end that share
                            one name, and one shared group per block naming it with the shared name
OUT/viewports/site.quillora VIEWPORTS empty viewport records and a page of 300 blocks

All three use only the program's own widget library.
"""
import argparse
import json
import os
import shutil


def prop(name, value):
    return {"property": {"name": name, "type": "String", "value": {"int": 0, "str": value}}}


def obj(kind, props, children=None):
    return {"object": {"type": kind, "propertylist": [prop(k, v) for k, v in props.items()],
                       "children": children, "viewportpropertylist": None}}


def write_site(path, pages, site_props=None, groups=None):
    # No viewports unless asked: objects then carry no viewport lists, as stored.
    site = obj("Site", dict({"name": "runaway", "viewport": "[]"}, **(site_props or {})), pages)
    site["object"]["sharedobject"] = groups
    # The site keeps the one list its definition's default viewport gave it.
    site["object"]["viewportpropertylist"] = [{"propertylist": [], "viewportpropertylist": None}]
    site["version"] = 1
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(site, f)


def write_images(out, count):
    folder = os.path.join(out, "images")
    pictures = os.path.abspath(os.path.join(folder, "pictures"))
    os.makedirs(pictures, exist_ok=True)
    tags = []
    for i in range(count):
        name = "p%d.png" % i
        with open(os.path.join(pictures, name), "wb") as f:
            f.write(b"\x89PNG %d" % i)
        tags.append('<img src="file://%s/%s">' % (pictures, name))
    block = obj("Block", {"name": "Pictures", "innerHTML": "".join(tags)})
    write_site(os.path.join(folder, "site.quillora"), [obj("Page", {"name": "index"}, [block])])


def write_groups(out, count):
    blocks = [obj("Block", {"name": "B%d" % i, "innerHTML": "<p>%d</p>" % i}) for i in range(count)]
    blocks += [obj("Block", {"name": "Twin", "innerHTML": "<p>twin</p>"}) for _ in range(2)]
    groups = [["B%d" % i, "Twin"] for i in range(count)]
    write_site(os.path.join(out, "groups", "site.quillora"), [obj("Page", {"name": "index"}, blocks)], groups=groups)


def write_viewports(out, count):
    blocks = [obj("Block", {"name": "B%d" % i}) for i in range(300)]
    write_site(os.path.join(out, "viewports", "site.quillora"), [obj("Page", {"name": "index"}, blocks)],
               {"viewport": json.dumps([{}] * count)})


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--images", type=int, default=40000)
    parser.add_argument("--objects", type=int, default=20000)
    parser.add_argument("--viewports", type=int, default=4000)
    arguments = parser.parse_args()
    shutil.rmtree(arguments.out, ignore_errors=True)
    write_images(arguments.out, arguments.images)
    write_groups(arguments.out, arguments.objects)
    write_viewports(arguments.out, arguments.viewports)


if __name__ == "__main__":
    main()
