"""The tables and summary information of an installer, as msiinfo reads them."""
import os
import subprocess
import tempfile


def table(msi, name):
    """The rows of a table as dictionaries by column name; none for a table the package lacks."""
    # msiinfo writes a table's binary cells to files in its working folder: a scratch one.
    with tempfile.TemporaryDirectory() as scratch:
        out = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], capture_output=True, text=True, cwd=scratch)
    if out.returncode != 0:
        return []
    lines = out.stdout.split("\r\n") if "\r\n" in out.stdout else out.stdout.split("\n")
    columns = lines[0].split("\t")
    # The second line gives the column types, the third the table's name and keys.
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def properties(msi):
    return {row["Property"]: row["Value"] for row in table(msi, "Property")}


def summary(msi):
    out = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True, check=True).stdout
    return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)
