#!/usr/bin/env python3
"""Run-length encode an 8-bit BMP (BI_RLE8), the form of the pictures of Quorb.exe but those of 96 dpi.

GDI decodes BI_RLE8 itself, so the program carries the same pixels in fewer bytes without a decoder of its
own. The palette and every pixel stay as they are; nothing depends on time, so a rerun gives the same bytes.

Usage: bmp_to_rle8.py IN.bmp OUT.bmp
"""

import struct
import sys


def encode_row(row):
    """One row: runs of two or more equal pixels as (count, index); anything else in absolute mode
    (0, count, indices, padded to a 16-bit boundary), which takes three pixels at least; then end of line."""
    out = bytearray()
    literal = bytearray()

    def flush():
        for start in range(0, len(literal), 255):
            chunk = literal[start:start + 255]
            if len(chunk) >= 3:
                out.extend((0, len(chunk)))
                out.extend(chunk)
                if len(chunk) % 2:
                    out.append(0)
            else:
                for index in chunk:
                    out.extend((1, index))
        literal.clear()

    x = 0
    while x < len(row):
        end = x
        while end < len(row) and row[end] == row[x] and end - x < 255:
            end += 1
        if end - x >= 2:
            flush()
            out.extend((end - x, row[x]))
        else:
            literal.append(row[x])
        x = end
    flush()
    out.extend((0, 0))
    return out


def rle8(data):
    (offset,) = struct.unpack_from("<I", data, 10)
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size != 40 or bits != 8 or compression != 0 or height <= 0:
        raise SystemExit("not an uncompressed bottom-up 8-bit BMP with a BITMAPINFOHEADER")
    stride = (width + 3) & ~3
    encoded = bytearray()
    for y in range(height):
        encoded += encode_row(data[offset + y * stride:offset + y * stride + width])
    encoded[-2:] = b"\0\1"  # the last end of line becomes the end of the bitmap
    head = bytearray(data[:offset])
    struct.pack_into("<I", head, 2, offset + len(encoded))
    struct.pack_into("<II", head, 14 + 16, 1, len(encoded))  # biCompression BI_RLE8, biSizeImage
    return bytes(head + encoded)


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    with open(argv[1], "rb") as f:
        data = f.read()
    with open(argv[2], "wb") as f:
        f.write(rle8(data))


if __name__ == "__main__":
    main(sys.argv)
