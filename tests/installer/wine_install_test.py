#!/usr/bin/python3
"""The installer under Wine, in a prefix made afresh for this test: installs where nothing can be written
fail whole, then an install, the program started from its shortcut, a repair, the upgrade to the next
version and the removal, which leaves nothing of Quorb behind.

usage: wine_install_test.py WINE_SESSION STATE MSI QUORB_EXE NEXT_MSI NEXT_QUORB_EXE ICON PROBE OUTPUT_FOLDER
"""
import os
import shutil
import subprocess
import struct
import sys
import time

from PIL import Image

from msi_tables import properties

session, state, msi, program, next_msi, next_program, icon, probe, out = sys.argv[1:10]
shutil.rmtree(state, ignore_errors=True)
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
prefix = os.path.join(state, "prefix")
drive_c = os.path.join(prefix, "drive_c")
first, following = properties(msi), properties(next_msi)
name = first["ProductName"]
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def wine(*args):
    return subprocess.run([session, "run", state, *args], capture_output=True, text=True, errors="replace").stdout


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_path(path):
    """A path on drive C: in the prefix's own folder."""
    assert path[:3].upper() == "C:\\", path
    return os.path.join(drive_c, *path[3:].rstrip("\\").split("\\"))


# msiexec's status as Windows gives it: Wine's own exit status keeps only its lowest 8 bits.
runner = os.path.join(state, "msiexec.cmd")


def msiexec(*args, log):
    output = wine("cmd", "/c", windows_path(runner), *args, "/qn", "/l*v", windows_path(os.path.join(out, log)))
    for line in output.splitlines():
        if line.startswith("msiexec ended with "):
            return int(line.split()[-1])
    fail(f"msiexec {' '.join(args)} gave no status: {output!r}")
    return None


def expect_msiexec(what, expected, *args, log):
    """msiexec run as msiexec() runs it, failing the test unless it ends with the status expected."""
    status = msiexec(*args, log=log)
    if status != expected:
        fail(f"{what} ended with {status}, expected {expected}")


def registry(key):
    """The values of a key as reg reads them; None where it does not exist."""
    output = wine("reg", "query", key)
    if "HKEY_" not in output:
        return None
    values = {}
    for line in output.splitlines():
        parts = line.strip().split("    ")
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) > 2 else ""
    return values


def subkeys(key):
    """The names of a key's subkeys, which reg lists by their full names (with the key's own where it has values)."""
    path = key.split("\\", 1)[1].upper()
    keys = [line.strip() for line in wine("reg", "query", key).splitlines() if line.startswith("HKEY_")]
    return [k.rsplit("\\", 1)[-1] for k in keys if not k.upper().endswith(path)]


def shortcut_link(path):
    """The target path, working folder and icon of a shell link (.lnk) file."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # an ID list of the target
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # link information, with the target's local path
        size, _, _, _, local_path = struct.unpack_from("<5I", data, at)
        target = data[at + local_path:data.index(b"\0", at + local_path)].decode("cp1252")
        at += size
    strings = {}
    for bit, key in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            strings[key] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0")  # Wine counts the NUL
            at += 2 + 2 * count
    return target, strings.get("folder"), strings.get("icon")


def start_menu_links():
    """Quorb's shortcuts in every Start menu's programs folder of the prefix. Windows puts a per-machine
    install's in the one of all users; Wine 8 resolves ProgramMenuFolder to the user's own all the same."""
    found = []
    for root, _, files in os.walk(drive_c):
        if os.path.join("Start Menu", "Programs") in root:
            found += [os.path.join(root, f) for f in files if f.lower() == f"{name}.lnk".lower()]
    return found


def quorb_files():
    return [os.path.relpath(os.path.join(root, f), drive_c) for root, dirs, files in os.walk(drive_c)
            for f in files + dirs if name.lower() in f.lower()]


def entries():
    """The installed programs list's entries that name Quorb, by key."""
    found = {}
    for key in subkeys(UNINSTALL):
        values = registry(f"{UNINSTALL}\\{key}") or {}
        if values.get("DisplayName") == name:
            found[key] = values
    return found


def nothing_installed(when):
    if quorb_files() or entries():
        fail(f"{when}: left behind files {quorb_files()}, entries {list(entries())}")


def packed(guid):
    """A GUID as the installer's own registry keys write it."""
    g = guid.strip("{}").replace("-", "")
    parts = [g[0:8][::-1], g[8:12][::-1], g[12:16][::-1]] + [g[i:i + 2][::-1] for i in range(16, 32, 2)]
    return "".join(parts)


def same_file(a, b):
    return os.path.exists(a) and os.path.exists(b) and open(a, "rb").read() == open(b, "rb").read()


def screenshot_of_installed(exe):
    """Starts the installed program through the probe and photographs Main as the shortcut opens it."""
    with open(os.path.join(state, "display")) as f:
        display = f.read().strip()
    driver = subprocess.Popen([session, "run", state, probe, exe, out])
    for step in (1, 2, 3):
        path = os.path.join(out, f"step{step}.txt")
        deadline = time.monotonic() + 60
        while not os.path.exists(path):
            if time.monotonic() > deadline or driver.poll() is not None:
                fail(f"the installed program gave no window for step {step}")
                driver.kill()
                return
            time.sleep(0.05)
        if step == 1:
            with open(path) as f:
                x, y, w, h = (int(v) for v in f.read().split()[:4])
            screen = os.path.join(out, "screen.png")
            subprocess.run(["import", "-display", display, "-window", "root", screen], check=True)
            client = Image.open(screen).convert("RGB").crop((x, y, x + w, y + h))
            client.save(os.path.join(out, "installed_main.png"))
            if client.size != (442, 384):
                fail(f"Main's client area {client.size}, expected 442 x 384")
            if client.getpixel((224, 150)) != (0, 0, 64):
                fail(f"no navy disc in Main at (224, 150): {client.getpixel((224, 150))}")
        open(os.path.join(out, f"go{step}.txt"), "w").close()
    if driver.wait(timeout=60) != 0:
        fail("the installed program did not run and end as the probe drives it")


def check_installed(version, product_code, exe_source, when):
    found = entries()
    if list(found) != [product_code]:
        fail(f"{when}: installed programs list has {list(found)}, expected only {product_code}")
        return None
    entry = found[product_code]
    wanted = {"DisplayVersion": version, "Publisher": first["Manufacturer"], "Contact": first["ARPCONTACT"],
              "URLInfoAbout": first["ARPURLINFOABOUT"]}
    for key, value in wanted.items():
        if entry.get(key) != value:
            fail(f"{when}: uninstall entry's {key} {entry.get(key)!r}, expected {value!r}")
    # The list shows an installed package's icon from the installer's own record of the product.
    product_icon = (registry(f"HKLM\\Software\\Classes\\Installer\\Products\\{packed(product_code)}") or {}).get("ProductIcon")
    if not product_icon or not same_file(unix_path(product_icon), icon):
        fail(f"{when}: the product's icon {product_icon!r} is not the program's icon")
    folder = entry.get("InstallLocation", "")
    if not folder.upper().endswith(f"\\PROGRAM FILES\\{name.upper()}\\"):
        fail(f"{when}: installed into {folder!r}, expected Program Files\\{name}")
        return None
    installed = os.path.join(unix_path(folder), "Quorb.exe")
    if not same_file(installed, exe_source):
        fail(f"{when}: {installed} is not {exe_source}")
    links = start_menu_links()
    if len(links) != 1:
        fail(f"{when}: shortcuts {links}, expected one")
        return None
    target, working, link_icon = shortcut_link(links[0])
    if target is None or target.upper() != folder.upper() + "QUORB.EXE":
        fail(f"{when}: the shortcut points to {target!r}, expected {folder}Quorb.exe")
    if (working or "").rstrip("\\").upper() != folder.rstrip("\\").upper():
        fail(f"{when}: the shortcut starts in {working!r}")
    if not link_icon or not same_file(unix_path(link_icon.split(",")[0]), icon):
        fail(f"{when}: the shortcut's icon {link_icon!r} is not the program's icon")
    print(f"{when}: {name} {version} in {folder}, shortcut {os.path.relpath(links[0], drive_c)}, "
          f"EstimatedSize {entry.get('EstimatedSize')}, DisplayIcon {entry.get('DisplayIcon')}", flush=True)
    return target


subprocess.run([session, "start", state], check=True)
try:
    with open(runner, "w", newline="\r\n") as f:
        f.write("@start /wait msiexec %*\n@echo msiexec ended with %ERRORLEVEL%\n")

    # Nothing can be put where the install folder must go: Windows' fatal error, and nothing half installed.
    blocked = os.path.join(drive_c, "Program Files", name)
    open(blocked, "w").close()
    for case, extra in (("a file in the install folder's place", ()), ("a drive that is not there", (r"INSTALLDIR=Q:\Quorb",))):
        expect_msiexec(f"{case}: msiexec", 1603, "/i", windows_path(msi), *extra,  # ERROR_INSTALL_FAILURE
                       log=f"blocked-{len(extra)}.log")
        if not os.path.isfile(blocked) or [f for f in quorb_files() if f != os.path.join("Program Files", name)] or entries():
            fail(f"{case}: left behind files {quorb_files()}, entries {list(entries())}")
    os.remove(blocked)

    expect_msiexec("install", 0, "/i", windows_path(msi), log="install.log")
    target = check_installed(first["ProductVersion"], first["ProductCode"], program, "installed")
    if target:
        screenshot_of_installed(target)

        # The same version again puts back what went missing. (The package asks for this repair; Wine's
        # msiexec also repairs by itself, where Windows would leave an installed product as it is.)
        installed = unix_path(target)
        os.remove(installed)
        for link in start_menu_links():
            os.remove(link)
        expect_msiexec("the second install", 0, "/i", windows_path(msi), log="repair.log")
        check_installed(first["ProductVersion"], first["ProductCode"], program, "installed again")

    expect_msiexec("the upgrade", 0, "/i", windows_path(next_msi), log="upgrade.log")
    check_installed(following["ProductVersion"], following["ProductCode"], next_program, "upgraded")
    # An earlier version does not replace a later one.
    expect_msiexec("the earlier version over the later one", 1603, "/i", windows_path(msi), log="downgrade.log")
    check_installed(following["ProductVersion"], following["ProductCode"], next_program, "after the downgrade refused")

    expect_msiexec("the removal", 0, "/x", windows_path(next_msi), log="uninstall.log")
    nothing_installed("removed")
finally:
    # Stopping the wineserver writes the registry to the prefix's files.
    subprocess.run([session, "stop", state])

# Nothing of Quorb in the registry either: not its key, not either version's codes, plain or packed as the
# installer's own keys write them.
codes = {first["ProductCode"], following["ProductCode"], first["UpgradeCode"]}
needles = [c.strip("{}") for c in codes] + [packed(c) for c in codes] + [f"Software\\\\{name}]", "Quorb.exe"]
for hive in ("system.reg", "user.reg", "userdef.reg"):
    text = open(os.path.join(prefix, hive), encoding="utf-8", errors="replace").read().upper()
    for needle in needles:
        if needle.upper() in text:
            fail(f"{hive} still holds {needle}")

print(f"{len(failures)} failures; msiexec's logs and the screenshot in {out}")
sys.exit(1 if failures else 0)
