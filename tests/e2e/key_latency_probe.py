#!/usr/bin/env python3
# How long a key takes to show on the emulator's screen: an X test key (XTest,
# as a real keyboard's press and release reach the window), then the window's
# picture read back again and again until it differs from every picture it showed
# before the key (the blinking cursor has two), the time between the two printed
# for each key and their median at the end.
#   key_latency_probe.py WINDOW_ID [KEYS]
# libX11 and libXtst are called through ctypes: nothing to build, no headers.
import ctypes
import hashlib
import random
import statistics
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_byte * 256)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


def main():
    window = int(sys.argv[1], 0)
    keys = sys.argv[2] if len(sys.argv) > 2 else "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("key_latency_probe: no X display")
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    width, height = attributes.width, attributes.height

    def picture():
        image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            sys.exit("key_latency_probe: the window cannot be read")
        header = XImage.from_address(image)
        digest = hashlib.blake2b(ctypes.string_at(header.data, header.bytes_per_line * height),
                                 digest_size=16).digest()
        x11.XDestroyImage(image)
        return digest

    def pictures_for(seconds):
        seen = set()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            seen.add(picture())
            time.sleep(0.002)
        return seen

    delays = []
    for key in keys:
        # Both phases of the cursor's blink (250 ms each) before the key.
        before = pictures_for(0.6)
        # At no fixed moment of the window's clock.
        time.sleep(random.uniform(0, 0.08))
        before |= pictures_for(0.005)
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.lower().encode()))
        start = time.monotonic()
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XSync(display, 0)
        while picture() in before:
            if time.monotonic() - start > 2:
                sys.exit("key_latency_probe: the key %s never showed" % key)
        delay = (time.monotonic() - start) * 1000
        delays.append(delay)
        print("%s %.1f ms" % (key, delay))
    print("keys %d, median %.1f ms, min %.1f ms, max %.1f ms" %
          (len(delays), statistics.median(delays), min(delays), max(delays)))


main()
