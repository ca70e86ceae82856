#!/usr/bin/python3
"""Writes one of the pictures as PNG for the page: the same pixels and palette, in fewer bytes."""
import sys

from PIL import Image


def main(source, target):
    with Image.open(source) as picture:
        picture.load()
        picture.save(target, format="PNG", optimize=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
