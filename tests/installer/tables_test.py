#!/usr/bin/python3
"""The installer's tables as Windows Installer reads them: what it installs where, the shortcut, the
upgrade between versions and the identity of each version.

usage: tables_test.py MSI VERSION NEXT_MSI NEXT_VERSION
"""
import re
import sys

from msi_tables import properties, summary, table

msi, version, next_msi, next_version = sys.argv[1:5]
failures = []


def expect(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, expected {wanted!r}")


info = summary(msi)
props = properties(msi)
# A 32-bit package: 64-bit Windows puts its ProgramFilesFolder in Program Files (x86).
expect("platform and language", info.get("Template"), "Intel;1033")
expect("author", info.get("Author"), props.get("Manufacturer"))
expect("per-machine install", props.get("ALLUSERS"), "1")
expect("product version", props.get("ProductVersion"), version)
for name in ("ProductName", "Manufacturer", "ARPCONTACT", "ARPURLINFOABOUT"):
    if not props.get(name):
        failures.append(f"no {name}")
guid = re.compile(r"^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$")
for name in ("ProductCode", "UpgradeCode"):
    if not guid.match(props.get(name, "")):
        failures.append(f"{name} {props.get(name)!r} is not a GUID")

# One version to the next: the ProductCode changes, the UpgradeCode stays.
following = properties(next_msi)
expect("next version", following.get("ProductVersion"), next_version)
expect("next version's UpgradeCode", following.get("UpgradeCode"), props.get("UpgradeCode"))
if following.get("ProductCode") == props.get("ProductCode"):
    failures.append(f"both versions have the ProductCode {props.get('ProductCode')}")

# Earlier versions are found and removed; the same version is not (installing it again repairs), and a later
# one is only detected, which a launch condition refuses.
upgrades = table(msi, "Upgrade")
for row in upgrades:
    expect("Upgrade row's code", row["UpgradeCode"], props.get("UpgradeCode"))
removing = [row for row in upgrades if row["VersionMax"] == version]
detecting = [row for row in upgrades if row["VersionMin"] == version]
if len(removing) != 1 or len(detecting) != 1:
    failures.append(f"Upgrade table {upgrades}: expected one row up to this version and one from it")
else:
    attributes = int(removing[0]["Attributes"] or 0)
    if attributes & 0x200 or attributes & 0x2:  # inclusive maximum; only detect
        failures.append(f"earlier versions' row has attributes {attributes:#x}")
    if not int(detecting[0]["Attributes"] or 0) & 0x2:
        failures.append("a later version is not only detected")
    conditions = [row["Condition"] for row in table(msi, "LaunchCondition")]
    if not any(detecting[0]["ActionProperty"] in condition for condition in conditions):
        failures.append(f"no launch condition refuses a later version ({conditions})")
    secure = props.get("SecureCustomProperties", "").split(";")
    if removing[0]["ActionProperty"] not in secure:
        failures.append(f"{removing[0]['ActionProperty']} is not a secure property")
sequence = {row["Action"]: int(row["Sequence"]) for row in table(msi, "InstallExecuteSequence")}
if not sequence.get("InstallValidate", 0) < sequence.get("RemoveExistingProducts", -1) < sequence.get("InstallInitialize", 0):
    failures.append("the earlier version is not removed between InstallValidate and InstallInitialize: "
                    f"{ {a: sequence.get(a) for a in ('InstallValidate', 'RemoveExistingProducts', 'InstallInitialize')} }")

# Quorb.exe in Program Files\<product>, its shortcut in the Start menu's programs with the product icon.
directories = {row["Directory"]: row for row in table(msi, "Directory")}
install_dir = directories.get("INSTALLDIR", {})
expect("install folder's parent", install_dir.get("Directory_Parent"), "ProgramFilesFolder")
expect("install folder's name", install_dir.get("DefaultDir", "").split("|")[-1], props.get("ProductName"))
files = table(msi, "File")
expect("files", [row["FileName"].split("|")[-1] for row in files], ["Quorb.exe"])
for row in table(msi, "Component"):
    if int(row["Attributes"] or 0) & 0x100:  # msidbComponentAttributes64bit
        failures.append(f"component {row['Component']} is a 64-bit one")
shortcuts = table(msi, "Shortcut")
if len(shortcuts) != 1:
    failures.append(f"{len(shortcuts)} shortcuts, expected one")
else:
    shortcut = shortcuts[0]
    expect("shortcut's folder", shortcut["Directory_"], "ProgramMenuFolder")
    expect("shortcut's name", shortcut["Name"].split("|")[-1], props.get("ProductName"))
    expect("shortcut's target", shortcut["Target"], "[INSTALLDIR]Quorb.exe")
    expect("shortcut's component", shortcut["Component_"], files[0]["Component_"] if files else None)
    expect("shortcut's icon", shortcut["Icon_"], props.get("ARPPRODUCTICON"))
if props.get("ARPPRODUCTICON") not in [row["Name"] for row in table(msi, "Icon")]:
    failures.append(f"the product icon {props.get('ARPPRODUCTICON')!r} is not in the Icon table")
# The installer writes the uninstall entry itself; the package adds no registry value that could outlive it.
expect("registry values", table(msi, "Registry"), [])

for failure in failures:
    print("FAIL:", failure)
print(f"{msi}: {props.get('ProductName')} {props.get('ProductVersion')} {props.get('ProductCode')}")
sys.exit(1 if failures else 0)
