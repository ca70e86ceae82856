#!/usr/bin/python3
"""The built Quorb.exe read from outside Windows: a 32-bit GUI program that imports system DLLs only,
with icon 30001 in icon group 1 and the version strings of the program.

usage: program_file_test.py Quorb.exe
"""
import struct
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll", "advapi32.dll"}

pe = pefile.PE(sys.argv[1])
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


expect(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"], "not an Intel 80386 program")
expect(pe.OPTIONAL_HEADER.Magic == 0x10B, "not PE32")
expect(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], "not a GUI program")
imports = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
expect(imports <= SYSTEM_DLLS, f"imports beyond the system DLLs: {sorted(imports - SYSTEM_DLLS)}")


def resources(type_id):
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            for named in entry.directory.entries:
                data = named.directory.entries[0].data.struct
                yield named.id if named.id is not None else str(named.name), pe.get_data(data.OffsetToData, data.Size)


groups = dict(resources(pefile.RESOURCE_TYPE["RT_GROUP_ICON"]))
icons = dict(resources(pefile.RESOURCE_TYPE["RT_ICON"]))
expect(list(groups) == [1], f"icon groups {list(groups)}, expected [1]")
if 1 in groups:
    reserved, kind, count = struct.unpack_from("<HHH", groups[1])
    expect((kind, count) == (1, 1), f"icon group type {kind} count {count}")
    width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", groups[1], 6)
    expect((width, height, colours, bits, icon_id) == (32, 32, 16, 4, 30001),
           f"icon group entry {width}x{height} {colours} colours {bits} bits, id {icon_id}")
expect(list(icons) == [30001], f"icons {list(icons)}, expected [30001]")
if 30001 in icons:
    _, w, h, _, bits = struct.unpack_from("<IiiHH", icons[30001])
    expect((w, h, bits) == (32, 64, 4), f"icon image {w}x{h}, {bits} bits")

strings = {}
translations = []
for info in getattr(pe, "FileInfo", []):
    for block in info:
        if block.Key == b"StringFileInfo":
            for table in block.StringTable:
                expect(table.LangID == b"040904B0", f"string block {table.LangID}")
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        if block.Key == b"VarFileInfo":
            translations += [var.entry for var in block.Var]
expect(strings == {"FileVersion": "1.00", "ProductVersion": "1.00", "ProductName": "Quorbix",
                   "InternalName": "Quorb", "OriginalFilename": "Quorb.exe"}, f"version strings {strings}")
expect(translations == [{b"Translation": "0x0409 0x04b0"}], f"translations {translations}")
fixed = pe.VS_FIXEDFILEINFO[0]
expect((fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS, fixed.ProductVersionLS)
       == (0x10000, 0, 0x10000, 0), "numeric versions are not 1.0.0.0")

for failure in failures:
    print("FAIL:", failure)
print(f"{sys.argv[1]}: {len(failures)} failures; imports {sorted(imports)}")
sys.exit(1 if failures else 0)
