#!/usr/bin/env python3
"""Generates the pinyin letter tables and the simplified-to-traditional pairs from the
Unihan database (Debian package unicode-data, /usr/share/unicode/Unihan_*.txt.bz2).

Outputs (committed, so the build does not need the package):
  src/foundation/PinyinTable.cpp    one letter per code point U+4E00..U+9FA5, and the
                                    characters whose readings begin with several letters
  src/foundation/SampleToTTable.cpp the simplified and traditional character lists

First letters: the first reading of kMandarin (the customary one), its first letter
with the tone mark removed, in lower case. A code point without kMandarin gets NUL
(no letter). These letters make the stored search key of a name ("招商银行" -> "zsyx").

Letters of every reading: a trader types the initials of the reading he says, and for a
character read in several ways that is often not the customary one (行 is xíng, but
háng in every bank's name; 重庆 is chóng, not zhòng). For each code point with kMandarin
the first letters of the readings of three fields are gathered:
  kMandarin  the one or two customary readings;
  kXHC1983   the readings of the Xiandai Hanyu Cidian, the standard dictionary of
             modern Mandarin: the readings in current use;
  kTGHZ2013  the readings of the 2013 Table of General Standard Chinese Characters, the
             current official norm (it adds a few the dictionary lacks, as 吖 ā).
Together they give 行 h and x, 重 c and z, 长 c and z, 藏 c and z, 调 d and t, 乐 l and
y, 会 h and k. kHanyuPinyin is left out on purpose: the Hanyu Da Zidian records every
reading a character ever had in classical texts, so it would give 招 q and s and 还 f,
and several letters to some 3,900 characters instead of some 570; every such letter
lets a short typed text find products that no trader meant. Code points without
kMandarin get none here either, so that the letters stay position for position with
the stored key. Only characters with more than one letter are written, with all of
their letters (the customary one among them), in code-point order.

Pairs: for each code point U+4E00..U+9FA5 with a kTraditionalVariant, the first
listed variant that differs from the character itself (Unihan lists the character
itself when it is also a traditional form, as for 万 -> 万 萬). Variants outside the
Basic Multilingual Plane are left out, since the conversion works unit by unit.

Usage: tools/unihan/generate.py [--unihan-dir /usr/share/unicode] [--out src/foundation]
"""
import argparse
import bz2
import os
import unicodedata

FIRST = 0x4E00
LAST = 0x9FA5
READING_FIELDS = ("kMandarin", "kXHC1983", "kTGHZ2013")


def read_fields(path, wanted):
    """Yields (code point, field, value) of the wanted fields of one Unihan file."""
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as stream:
        for line in stream:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                yield int(code[2:], 16), field, value


def find_file(directory, stem):
    for name in (stem + ".txt.bz2", stem + ".txt"):
        path = os.path.join(directory, name)
        if os.path.exists(path):
            return path
    raise SystemExit("missing %s in %s (install the unicode-data package)" % (stem, directory))


def readings_of(field, value):
    """The readings of one field: kMandarin lists them; the dictionary fields list
    "location[,location]:reading" entries."""
    if field == "kMandarin":
        return value.split()
    return [entry.split(":", 1)[1] for entry in value.split()]


def read_readings(directory):
    """code point -> field -> readings, for the code points of the table."""
    readings = {}
    path = find_file(directory, "Unihan_Readings")
    for code, field, value in read_fields(path, set(READING_FIELDS)):
        if FIRST <= code <= LAST:
            readings.setdefault(code, {})[field] = readings_of(field, value)
    return readings


def initial(reading, code):
    """The first letter of a reading, tone mark removed, in lower case."""
    letter = unicodedata.normalize("NFD", reading)[0].lower()
    if not ("a" <= letter <= "z"):
        raise SystemExit("unexpected reading %r of U+%04X" % (reading, code))
    return letter


def first_letters(readings):
    letters = []
    for code in range(FIRST, LAST + 1):
        mandarin = readings.get(code, {}).get("kMandarin")
        letters.append(initial(mandarin[0], code) if mandarin else None)
    return letters


def several_initials(readings):
    """(code point, its letters in alphabetical order) of every character whose readings
    begin with more than one letter."""
    several = []
    for code in range(FIRST, LAST + 1):
        fields = readings.get(code, {})
        if "kMandarin" not in fields:
            continue
        letters = sorted({initial(reading, code) for field in fields.values() for reading in field})
        if len(letters) > 1:
            several.append((code, "".join(letters)))
    return several


def traditional_pairs(directory):
    pairs = []
    path = find_file(directory, "Unihan_Variants")
    for code, _field, value in read_fields(path, {"kTraditionalVariant"}):
        if not (FIRST <= code <= LAST):
            continue
        variants = [int(item[2:].split("<")[0], 16) for item in value.split()]
        others = [v for v in variants if v != code]
        if others and others[0] <= 0xFFFF:
            pairs.append((code, others[0]))
    pairs.sort()
    return pairs


HEADER = "// Generated by tools/unihan/generate.py from the Unihan database; do not edit.\n"


def write_pinyin(out, letters, several):
    lines = [HEADER, '#include "foundation/PinyinTable.h"\n\n', "namespace nuvela {\n\n",
             "// U+4E00 + n -> letter n; \\000 where Unihan gives no Mandarin reading.\n",
             "const char PinyinTable::kFirstLetters[] =\n"]
    row = 80
    for start in range(0, len(letters), row):
        chunk = "".join("\\000" if l is None else l for l in letters[start:start + row])
        lines.append('    "%s"\n' % chunk)
    lines.append("    ;\n\n")
    lines.append("static_assert(sizeof(PinyinTable::kFirstLetters) == PinyinTable::kCount + 1);\n\n")
    lines.append("// The characters whose readings begin with several letters, in code-point order, each\n"
                 "// with every such letter in alphabetical order.\n")
    lines.append("const PinyinTable::SeveralInitials PinyinTable::kSeveralInitials[] = {\n")
    row = 8
    for start in range(0, len(several), row):
        entries = ", ".join("{u'%s', \"%s\"}" % (chr(c), l) for c, l in several[start:start + row])
        lines.append("    %s,\n" % entries)
    lines.append("};\n\n")
    lines.append("const std::size_t PinyinTable::kSeveralInitialsCount = %d;\n\n" % len(several))
    lines.append("static_assert(sizeof(PinyinTable::kSeveralInitials) == %d * sizeof(PinyinTable::SeveralInitials));\n"
                 % len(several))
    lines.append("static_assert(sizeof(PinyinTable::SeveralInitials::letters) > %d);\n\n"
                 % max(len(l) for _c, l in several))
    lines.append("}  // namespace nuvela\n")
    with open(os.path.join(out, "PinyinTable.cpp"), "w", encoding="utf-8") as f:
        f.write("".join(lines))


def write_sample_to_t(out, pairs):
    def literal(name, chars):
        text = ["const char16_t SampleToTTable::%s[] =\n" % name]
        row = 40
        for start in range(0, len(chars), row):
            text.append('    u"%s"\n' % "".join(chr(c) for c in chars[start:start + row]))
        text.append("    ;\n\n")
        return text

    lines = [HEADER, '#include "foundation/SampleToTTable.h"\n\n', "namespace nuvela {\n\n",
             "const std::size_t SampleToTTable::kCount = %d;\n\n" % len(pairs)]
    lines += literal("kSimple", [s for s, _t in pairs])
    lines += literal("kTradition", [t for _s, t in pairs])
    lines.append("static_assert(sizeof(SampleToTTable::kSimple) == sizeof(SampleToTTable::kTradition));\n")
    lines.append("static_assert(sizeof(SampleToTTable::kSimple) / sizeof(char16_t) == %d + 1);\n\n" % len(pairs))
    lines.append("}  // namespace nuvela\n")
    with open(os.path.join(out, "SampleToTTable.cpp"), "w", encoding="utf-8") as f:
        f.write("".join(lines))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan-dir", default="/usr/share/unicode")
    parser.add_argument("--out", default=os.path.join(root, "src", "foundation"))
    args = parser.parse_args()
    readings = read_readings(args.unihan_dir)
    letters = first_letters(readings)
    several = several_initials(readings)
    pairs = traditional_pairs(args.unihan_dir)
    write_pinyin(args.out, letters, several)
    write_sample_to_t(args.out, pairs)
    missing = sum(1 for l in letters if l is None)
    print("%d letters (%d without a reading), %d characters with several initials, %d pairs"
          % (len(letters), missing, len(several), len(pairs)))


if __name__ == "__main__":
    main()
