#!/usr/bin/env python3
"""Writes the seeds of the archive reader's fuzzer: good ZIP archives
(deflated, stored, DESC.SDI, a DIZ in a folder, ANSI and SAUCE), damaged
ones (truncated, a central directory whose offset loops back, counts past
its size, an endless member, inflate bombs, ZIP64, split, encrypted, an
unknown method) and the first bytes of the other kinds.

Usage: fuzz/make_archive_seeds.py [DIR]   (default fuzz/corpus/archive_reader)
"""
import struct
import sys
import zlib
from pathlib import Path

DIZ = b"NEWTOOL 1.0 - a tool for sysops\r\n  Re-wraps listings.\r\n"


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def zip_archive(members, comment=b"", patch=None):
    """members: (name, data, deflate); patch(fields) may change any field
    before it is written: fields is a dict per member and one for the end."""
    fields = []
    for name, data, deflate in members:
        packed = deflated(data) if deflate else data
        fields.append(dict(name=name, packed=packed, flags=0, method=8 if deflate else 0,
                           crc=zlib.crc32(data), packed_size=len(packed), size=len(data),
                           disk=0, local=None, local_method=None))
    end = dict(disk=0, directory_disk=0, count_here=len(members), count=len(members),
               directory_size=None, directory=None)
    if patch:
        patch(fields, end)
    out = b""
    for f in fields:
        offset = len(out)
        f["at"] = offset
        method = f["method"] if f["local_method"] is None else f["local_method"]
        out += struct.pack("<4sHHHHHIIIHH", b"PK\x03\x04", 20, f["flags"], method, 0x6000, 0x2C64,
                           f["crc"], f["packed_size"], f["size"], len(f["name"]), 0)
        out += f["name"] + f["packed"]
    directory = len(out)
    for f in fields:
        local = f["at"] if f["local"] is None else f["local"]
        out += struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\x01\x02", 20, 20, f["flags"], f["method"],
                           0x6000, 0x2C64, f["crc"], f["packed_size"], f["size"], len(f["name"]),
                           0, 0, f["disk"], 0, 0, local)
        out += f["name"]
    size = len(out) - directory
    out += struct.pack("<4sHHHHIIH", b"PK\x05\x06", end["disk"], end["directory_disk"],
                       end["count_here"], end["count"],
                       size if end["directory_size"] is None else end["directory_size"],
                       directory if end["directory"] is None else end["directory"], len(comment))
    return out + comment


def tool(patch=None, diz=DIZ, deflate=True):
    return zip_archive([(b"NEWTOOL.EXE", b"MZ" + bytes(range(256)) * 4, True),
                        (b"FILE_ID.DIZ", diz, deflate),
                        (b"README.TXT", b"Read me.\r\n", True)], patch=patch)


def diz_field(**changes):
    def patch(fields, end):
        fields[1].update(changes)
    return patch


def end_field(**changes):
    def patch(fields, end):
        end.update(changes)
    return patch


def seeds():
    good = tool()
    yield "good_deflated", good
    yield "good_stored", tool(deflate=False)
    yield "desc_sdi", zip_archive([(b"desc.sdi", b"An SDI text.", True)])
    yield "diz_in_folder", zip_archive([(b"DOCS/FILE_ID.DIZ", DIZ, True)])
    yield "empty_archive", zip_archive([])
    yield "comment", zip_archive([(b"FILE_ID.DIZ", DIZ, True)], comment=b"Visit our board!")
    yield "ansi_sauce", zip_archive([(b"FILE_ID.DIZ", b"\x1b[1;33mBright\x1b[0m art\r\n\x1a"
                                      + b"SAUCE00" + b" " * 121, True)])
    yield "twelve_lines", zip_archive([(b"FILE_ID.DIZ",
                                        b"".join(b"line %2d " % i + b"w " * 26 + b"\r\n"
                                                 for i in range(12)), True)])
    for cut in (3, 30, len(good) // 2, len(good) - 23, len(good) - 1):
        yield "truncated_%d" % cut, good[:cut]
    yield "directory_loops_back", tool(end_field(directory=0))
    yield "directory_at_its_end", tool(end_field(directory=len(good) - 22))
    yield "counts_past_the_size", tool(end_field(count=0x7FFF, count_here=0x7FFF))
    yield "local_loops_back", tool(diz_field(local=0))
    yield "endless_member", tool(diz_field(size=0xFFFFFFFE))
    yield "zip64_sizes", tool(diz_field(packed_size=0xFFFFFFFF, size=0xFFFFFFFF))
    yield "split", b"PK\x07\x08" + good
    yield "encrypted", tool(diz_field(flags=1))
    yield "method_bzip2", tool(diz_field(method=12, local_method=12))
    bomb = b"\0" * (1 << 20)
    yield "inflate_bomb_stated_small", zip_archive([(b"FILE_ID.DIZ", bomb, True)],
                                                  patch=lambda f, e: f[0].update(size=1000))
    yield "inflate_bomb_past_64k", zip_archive([(b"FILE_ID.DIZ", bomb, True)],
                                              patch=lambda f, e: f[0].update(size=65536))
    yield "arj", b"\x60\xEA\x29\x00" + b"\0" * 40
    yield "lzh", b"\x1f\x00-lh5-" + b"\0" * 40
    yield "rar", b"Rar!\x1a\x07\x00" + b"\0" * 20
    yield "arc", b"\x1a\x08NAME.TXT\0\0\0\0\0" + b"\0" * 20
    yield "zoo", b"ZOO 2.10 Archive.\x1a\0\0\xdc\xa7\xc4\xfd" + b"\0" * 20
    yield "sevenzip", b"7z\xbc\xaf\x27\x1c\x00\x04" + b"\0" * 24
    yield "gzip", b"\x1f\x8b\x08\x00" + b"\0" * 16
    yield "cab", b"MSCF" + b"\0" * 32
    yield "text", b"This is no archive.\r\n"


def main():
    target = Path(sys.argv[1] if len(sys.argv) > 1
                  else Path(__file__).parent / "corpus" / "archive_reader")
    target.mkdir(parents=True, exist_ok=True)
    for name, data in seeds():
        (target / name).write_bytes(data)


if __name__ == "__main__":
    main()
