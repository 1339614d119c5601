#!/usr/bin/python3
"""Reads the X screen every INTERVAL ms until it is ended, for the end-to-end suite: writes the
size of a frame (columns, rows: two little-endian 32-bit numbers), then each frame as the time
it was taken (milliseconds since the epoch, a little-endian double) and its RGB pixels, every
STEP-th pixel in each direction.
  screen_capture.py STEP INTERVAL"""
import struct
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GdkPixbuf  # noqa: E402

step, interval = int(sys.argv[1]), int(sys.argv[2]) / 1000
root = Gdk.get_default_root_window()
width, height = root.get_width(), root.get_height()
columns, rows = width // step, height // step
out = sys.stdout.buffer
out.write(struct.pack("<II", columns, rows))
while True:
    taken = time.time()
    frame = Gdk.pixbuf_get_from_window(root, 0, 0, width, height)
    if frame is None:  # the screen could not be read this time
        time.sleep(interval)
        continue
    small = frame.scale_simple(columns, rows, GdkPixbuf.InterpType.NEAREST)
    pixels = small.get_pixels()
    stride, channels = small.get_rowstride(), small.get_n_channels()
    line = columns * channels
    rgb = b"".join(pixels[row * stride:row * stride + line] for row in range(rows))
    if channels == 4:
        rgb = bytes(b for i, b in enumerate(rgb) if i % 4 != 3)
    out.write(struct.pack("<d", taken * 1000) + rgb)
    out.flush()
    time.sleep(max(0, interval - (time.time() - taken)))
