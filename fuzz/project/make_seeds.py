#!/usr/bin/env python3
"""Writes the seeds of the project-reader fuzz targets (fuzz/project/project.h) for the project
image project.z beside this file: the sound project for every stage and for a spread of text
items, and a few damages of the kinds a finished project meets (a NaN, a record count beyond
the records, a cut file, a missing file, a record added). The file bytes of an edit index the
image's files by name order (the foundation target: foundation_files.txt), so the seeds are
made again whenever the image is:

    fuzz/project/make_seeds.py
"""
import os
import shutil
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
fuzz = os.path.dirname(here)


def image_names():
    with open(os.path.join(here, "project.z"), "rb") as f:
        z = f.read()
    raw = zlib.decompress(z[4:])
    names, p = [], 0
    while p < len(raw):
        end = raw.index(b"\0", p)
        size = struct.unpack_from("<I", raw, end + 1)[0]
        names.append(raw[p:end].decode())
        p = end + 5 + size
    return sorted(names)


def u(n, v):
    return int(v).to_bytes(n, "little")


class Seed:
    def __init__(self, names, selector=0):
        self.names, self.b = names, bytearray(u(2, selector))

    def f(self, name):
        return u(1, self.names.index(name))

    def write(self, name, off, data):
        self.b += self.f(name) + u(1, 0) + u(3, off) + u(2, len(data)) + data
        return self

    def cut(self, name, size):
        self.b += self.f(name) + u(1, 1) + u(3, size)
        return self

    def remove(self, name):
        self.b += self.f(name) + u(1, 2)
        return self

    def value(self, name, off, k):  # k: index of kValues (0 NaN, 1 +inf, 5 largest int32)
        self.b += self.f(name) + u(1, 3) + u(3, off) + u(1, k)
        return self

    def count(self, name, n):
        self.b += self.f(name) + u(1, 4) + u(2, n)
        return self


def put(target, seeds):
    d = os.path.join(fuzz, target[0], "seeds", target[1])
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    for name, s in seeds.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(bytes(s.b))


names = image_names()
H = 40  # the work-file header

stage = {f"stage{s:02d}": Seed(names, s) for s in range(11)}
stage["stage00_wl_elm_cut"] = Seed(names, 0).cut("WL_ELM.DAT", H + 1000)
stage["stage09_wt_ctl_missing"] = Seed(names, 9).remove("WT_CTL.DAT")
stage["stage03_kw_jis_missing"] = Seed(names, 3).remove("KW_JIS.DAT")
stage["stage04_wt_elm_short"] = Seed(names, 4).cut("WT_ELM.DAT", H + 100)
stage["stage06_kw_jis_nan"] = Seed(names, 6).value("KW_JIS.DAT", H + 12, 0)  # storey height
stage["stage06_kw_jis_count"] = Seed(names, 6).value("KW_JIS.DAT", 24, 5)  # header count
stage["stage08_kw_fow_nan"] = Seed(names, 8).value("KW_FOW.DAT", H, 1)  # axial force
stage["stage10_kslist_added"] = Seed(names, 10).count("KSLIST.DAT", 150)
put(("engine", "fuzz_stage"), stage)

with open(os.path.join(fuzz, "engine", "foundation_files.txt")) as f:
    found = [line.strip() for line in f if line.strip()]
kst = Seed(found).count("KST.DAT", 1).write("KST.DAT", H, b"1-3,4").write("KST.DAT", H + 32, b"2 4")
kst.write("KST.DAT", H + 640, struct.pack("<4f", 30.0, 10.0, 20.0, 5.0))
put(("engine", "fuzz_foundation"), {
    "sound": Seed(found),
    "kst_groups": kst,
    "kst_text_unterminated": Seed(found).count("KST.DAT", 1).write("KST.DAT", H, b"9" * 640),
    # A pile master is big-endian behind its 32-byte header: the first float of the first
    # size entry NaN, and a guideline number out of range.
    "master_nan": Seed(found).write("FTPMAS2.DAT", 32 + 56 + 56 + 140, b"\x7f\xc0\x00\x00"),
    "master_guideline": Seed(found).write("FTPMAS.DAT", 32, b"\x63"),
    "master_cut": Seed(found).cut("FTPMAS.DAT", 1000),
    "pile_list": Seed(found).count("FTPIL.DAT", 1).write("KSLIST.DAT", H + 616, u(2, 1)),
})

put(("viewer", "fuzz_viewer_shell"), {
    "sound": Seed(names),
    "idseg_cut": Seed(names).cut("IDSEG.DAT", H + 10),
    "ccpm_missing": Seed(names).remove("CCPM.DAT"),
    "wkibo_count": Seed(names).count("WKIBO.DAT", 3),
})
lists = {f"item{s:02d}": Seed(names, s) for s in range(0, 44, 4)}
lists["item03_wlist_nan"] = Seed(names, 3).value("WLIST.DAT", H + 16, 0)
lists["item09_kslist_count"] = Seed(names, 9).value("KSLIST.DAT", 24, 5)
put(("viewer", "fuzz_viewer_lists"), lists)
