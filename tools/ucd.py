"""Reading the Unicode character database files (Debian's unicode-data) for the table generators."""

import os


def ucd_version(ucd):
    with open(os.path.join(ucd, "ReadMe.txt"), encoding="utf-8") as f:
        for line in f:
            if "for Version " in line:
                return line.split("for Version ", 1)[1].split()[0]
    return "unknown"


def ucd_lines(ucd, name):
    """The fields of each data line of a file, comments and blank lines left out."""
    with open(os.path.join(ucd, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]
