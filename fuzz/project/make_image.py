#!/usr/bin/env python3
"""Writes the project image of the project-reader fuzz targets (project.z) from a project
folder after a sample's main job, e.g. that of sample 1:

    KOBU_ROOT=/tmp/r1 scripts/run_sample.sh 1
    fuzz/project/make_image.py /tmp/r1/c/KOBUDATA/zd001 fuzz/project/project.z

Every file of the folder but the printed documents and the viewer's job dump goes in: its name, a NUL, its size
(4 bytes, little-endian) and its bytes, the whole compressed with zlib behind its unpacked
size (4 bytes, little-endian)."""
import os
import sys
import zlib

src, dst = sys.argv[1], sys.argv[2]
raw = bytearray()
for name in sorted(os.listdir(src)):
    path = os.path.join(src, name)
    if not os.path.isfile(path) or name.upper().endswith(".PDF") or name == "VIEWJOB.TXT" \
            or ".kobutmp" in name:
        continue
    with open(path, "rb") as f:
        data = f.read()
    raw += name.encode() + b"\0" + len(data).to_bytes(4, "little") + data
with open(dst, "wb") as f:
    f.write(len(raw).to_bytes(4, "little") + zlib.compress(bytes(raw), 9))
