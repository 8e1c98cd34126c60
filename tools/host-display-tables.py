#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes include/tesk/format/url/detail/HostDisplayTables.h from Unicode's character database.

    tools/host-display-tables.py [--ucd DIR] [--check] [OUTPUT]

DIR is the folder of Unicode's data files (Debian's unicode-data: /usr/share/unicode). With
--check the header is not written: the command fails when OUTPUT differs from what it would
write, so a test can tell that the committed tables are those of the data installed; it exits
with 77 (a skipped test) where the data installed is of another Unicode version.

The table lists the code points that a host label may show in Unicode (every other one makes
its host shown in ASCII form): identifier characters (XID_Continue) that are stable under NFKC,
neither default-ignorable nor deprecated, and of one of the scripts that UAX #31 recommends for
identifiers, neither upper case nor title case (Qt has mapped names to lower case), less the
characters below that look like a URL's delimiters and those of the blocks and ranges below,
which names of living languages do not use (UTS #39's identifier types are not among Unicode's
data files, so these stand in for them). Each range carries
its scripts (Script_Extensions, with Han, Hiragana, Katakana, Hangul and Bopomofo augmented by
the writing systems they take part in, as UTS #39 section 5.1 does), the zero of its decimal
digits, and whether it is a nonspacing mark or a letter that looks like a Latin one. A second
table gives the nonspacing marks of each character's canonical decomposition.
"""

import argparse
import os
import re
import sys

# UAX #31 Table 5, Recommended Scripts; then the writing systems of UTS #39 section 5.1.
RECOMMENDED = [
    "Zyyy", "Zinh", "Arab", "Armn", "Beng", "Bopo", "Cyrl", "Deva", "Ethi", "Geor", "Grek",
    "Gujr", "Guru", "Hani", "Hang", "Hebr", "Hira", "Knda", "Kana", "Khmr", "Laoo", "Latn",
    "Mlym", "Mymr", "Orya", "Sinh", "Taml", "Telu", "Thaa", "Thai", "Tibt",
]
WRITING_SYSTEMS = ["Jpan", "Kore", "Hanb"]
AUGMENTED = {
    "Hani": ["Hanb", "Jpan", "Kore"],
    "Hira": ["Jpan"],
    "Kana": ["Jpan"],
    "Hang": ["Kore"],
    "Bopo": ["Hanb"],
}
# The bits: every recommended script but Common and Inherited, which stand for all of them.
BITS = [s for s in RECOMMENDED if s not in ("Zyyy", "Zinh")] + WRITING_SYSTEMS

# Identifier characters that read as a delimiter of a URL, or as the dot between labels:
# a person would see another host, a path or user info in them.
DELIMITER_LIKE = {
    0x00B7: ".",  # MIDDLE DOT
    0x0387: ".",  # GREEK ANO TELEIA
    0x02D0: ":",  # MODIFIER LETTER TRIANGULAR COLON
    0x02D1: ".",  # MODIFIER LETTER HALF TRIANGULAR COLON
    0x0337: "/",  # COMBINING SHORT SOLIDUS OVERLAY
    0x0338: "/",  # COMBINING LONG SOLIDUS OVERLAY
    0x05C3: ":",  # HEBREW PUNCTUATION SOF PASUQ
    0x0589: ":",  # ARMENIAN FULL STOP
    0x0703: ":",  # SYRIAC SUPRALINEAR COLON
    0x0704: ":",  # SYRIAC SUBLINEAR COLON
    0x0701: ".",  # SYRIAC SUPRALINEAR FULL STOP
    0x0702: ".",  # SYRIAC SUBLINEAR FULL STOP
    0x06D4: ".",  # ARABIC FULL STOP
    0x0660: ".",  # ARABIC-INDIC DIGIT ZERO
    0x06F0: ".",  # EXTENDED ARABIC-INDIC DIGIT ZERO
    0x1735: "/",  # PHILIPPINE SINGLE PUNCTUATION
    0x0294: "?",  # LATIN LETTER GLOTTAL STOP
    0x0903: ":",  # DEVANAGARI SIGN VISARGA
    0x0A83: ":",  # GUJARATI SIGN VISARGA
    0x097D: "?",  # DEVANAGARI LETTER GLOTTAL STOP
    0x01C0: "/",  # LATIN LETTER DENTAL CLICK, also an l
    0x01C3: "!",  # LATIN LETTER RETROFLEX CLICK
    0x2027: ".",  # HYPHENATION POINT
    0x20EB: "/",  # COMBINING LONG DOUBLE SOLIDUS OVERLAY
    0x2E31: ".",  # WORD SEPARATOR MIDDLE DOT
    0x30FB: ".",  # KATAKANA MIDDLE DOT
    0x3033: "/",  # VERTICAL KANA REPEAT MARK UPPER HALF
    0x3035: "/",  # VERTICAL KANA REPEAT MARK LOWER HALF
    0xA789: ":",  # MODIFIER LETTER COLON
    0xA78F: ".",  # LATIN LETTER SINOLOGICAL DOT
    0xFF65: ".",  # HALFWIDTH KATAKANA MIDDLE DOT
    0x0F7F: ":",  # TIBETAN SIGN RNAM BCAD
    0x1038: ":",  # MYANMAR SIGN VISARGA
    0x4E36: "\\",  # CJK UNIFIED IDEOGRAPH 丶, a backslash, which parsers read as `/`
}
# Look-alikes of `\` and `:` that are on no table today (symbols, punctuation, or mapped by
# NFKC), kept here so that none comes to show if Unicode makes it an identifier character.
DELIMITER_LIKE.update({c: "\\" for c in (0xFE68, 0xFF3C, 0x2216, 0x29F5, 0x29F9, 0x244A)})
DELIMITER_LIKE.update({c: ":" for c in (0x16EC, 0x2236, 0xFE13, 0xFE55, 0xFF1A)})
# Blocks of characters for phonetics, scholarship, music, mathematics and the like, and the
# conjoining Hangul jamo (names write syllables): letters in them are no part of a name as its
# readers write it, and many of them look like common letters (IPA's ɑ, ɡ, ʂ, ʔ).
UNCOMMON_BLOCKS = [
    "IPA Extensions", "Spacing Modifier Letters", "Phonetic Extensions",
    "Phonetic Extensions Supplement", "Combining Diacritical Marks Extended",
    "Combining Diacritical Marks Supplement", "Combining Diacritical Marks for Symbols",
    "Combining Half Marks", "Latin Extended-C", "Latin Extended-D", "Latin Extended-E",
    "Latin Extended-F", "Latin Extended-G", "Cyrillic Extended-A", "Cyrillic Extended-B",
    "Cyrillic Extended-C", "Cyrillic Extended-D", "Modifier Tone Letters", "Letterlike Symbols",
    "Number Forms", "CJK Symbols and Punctuation", "CJK Strokes", "Katakana Phonetic Extensions",
    "Kana Extended-A", "Kana Extended-B", "Kana Supplement", "Small Kana Extension",
    "Ideographic Symbols and Punctuation", "Hangul Jamo", "Hangul Jamo Extended-A",
    "Hangul Jamo Extended-B", "Musical Symbols", "Byzantine Musical Symbols",
    "Mathematical Alphanumeric Symbols", "Arabic Mathematical Alphabetic Symbols",
    "Greek Extended", "Devanagari Extended", "Devanagari Extended-A", "Arabic Extended-B",
    "Arabic Extended-C", "Ethiopic Extended-B", "Myanmar Extended-B", "Georgian Supplement",
    "Vedic Extensions", "Ancient Greek Numbers", "Ancient Greek Musical Notation",
]
# Marks for the recitation of scripture (Hebrew accents, Quranic annotation) and the Arabic
# tatweel, which only stretches a line: no part of a name.
UNCOMMON_RANGES = [(0x0591, 0x05AF), (0x0640, 0x0640), (0x06D6, 0x06ED)]
# Letters and marks out of use: historic Cyrillic, Komi and archaic Greek letters, the Hebrew
# vowel points (names are written without them), Vedic stress signs, Ethiopic numerals, the
# obsolete Khmer ones, archaic Greek and Georgian letters, Middle Welsh and medieval Latin
# letters and the Sinhala Lith digits.
UNCOMMON_RANGES += [(0x0460, 0x0489), (0x0500, 0x050F), (0x03D7, 0x03E1), (0x03F3, 0x03F3),
                    (0x05B0, 0x05C7), (0x0951, 0x0954), (0x1369, 0x137C), (0x17A8, 0x17A8),
                    (0x17CE, 0x17D3), (0x0370, 0x0373), (0x0376, 0x0377), (0x03F7, 0x03F8),
                    (0x03FA, 0x03FB), (0x1E9C, 0x1E9F), (0x1EFA, 0x1EFF), (0x10F1, 0x10F6),
                    (0x0DE6, 0x0DEF)]
# Blocks where only the letters with a canonical decomposition (a letter and its marks, as
# living languages write them) and the marks those decompositions use may show.
DECOMPOSED_ONLY_BLOCKS = ["Latin Extended-B", "Combining Diacritical Marks"]
# Letters left out above that living orthographies use: Azerbaijani's schwa, and the Japanese
# iteration mark and closing mark (佐々木, 〆切).
ALSO_ALLOWED = {0x0259, 0x3005, 0x3006}

# Read as a slash (ノ丿ソゾン乀乁) or a hyphen (ー一) beside a character that is not Japanese, and
# as the letters they are between Japanese ones: each needs Hiragana, Katakana or Han on both
# sides, as Chromium's display policy has it.
SLASH_LIKE_OUTSIDE_JAPANESE = [0x30CE, 0x4E3F, 0x30BD, 0x30BE, 0x30F3, 0x4E40, 0x4E41, 0x30FC,
                               0x4E00]

# Latin letters that read as an ASCII one and that only Turkic orthographies write: shown under
# their countries' domains alone (the dotless i of `gıthub.com`).
TURKIC_ONLY = {0x0131}

# Letters that, in a label of their script alone, spell what a person reads as a Latin name
# (as Chromium's display policy lists them), with each lower-case letter of these scripts whose
# UTS #39 skeleton (ICU's) is an ASCII letter or digit, `ĸ` or `ᴛ` without a mark, and `η`
# (`n` and a mark below).
LATIN_ALIKE = {
    "Cyrl": "асԁеһіјӏорԗԛѕԝхуүъьҽпгѵѡкбӕт",
    "Grek": "αικνορστυχγωηϱϲ",
    "Armn": "ազհոսցօգռք",
}


def ranges_of(path, value_of=lambda text: text):
    """(first, last, value) for each data line of a UCD file of form `code(..code)? ; value`."""
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split(";")]
            first, _, last = fields[0].partition("..")
            yield int(first, 16), int(last or first, 16), value_of(fields[1:])


def load(ucd):
    path = lambda name: os.path.join(ucd, name)
    short = {}
    with open(path("PropertyValueAliases.txt"), encoding="utf-8") as source:
        for line in source:
            fields = [field.strip() for field in line.split("#", 1)[0].split(";")]
            if len(fields) >= 3 and fields[0] == "sc":
                short[fields[2]] = fields[1]
                short[fields[1]] = fields[1]
    script = {}
    for first, last, fields in ranges_of(path("Scripts.txt")):
        for c in range(first, last + 1):
            script[c] = {short[fields[0]]}
    for first, last, fields in ranges_of(path("ScriptExtensions.txt")):
        for c in range(first, last + 1):
            script[c] = {short[name] for name in fields[0].split()}
    xid, ignorable = set(), set()
    for first, last, fields in ranges_of(path("DerivedCoreProperties.txt")):
        if fields[0] == "XID_Continue":
            xid.update(range(first, last + 1))
        elif fields[0] == "Default_Ignorable_Code_Point":
            ignorable.update(range(first, last + 1))
    not_nfkc = set()
    for first, last, fields in ranges_of(path("DerivedNormalizationProps.txt")):
        if fields[0] == "NFKC_QC" and fields[1] == "N":
            not_nfkc.update(range(first, last + 1))
    deprecated = set()
    for first, last, fields in ranges_of(path("PropList.txt")):
        if fields[0] == "Deprecated":
            deprecated.update(range(first, last + 1))
    block = {}
    for first, last, fields in ranges_of(path("Blocks.txt")):
        for c in range(first, last + 1):
            block[c] = fields[0]
    category, digit, decomposition = {}, {}, {}
    with open(path("UnicodeData.txt"), encoding="utf-8") as source:
        rows = [line.split(";") for line in source]
    for at, row in enumerate(rows):
        c = int(row[0], 16)
        if row[1].endswith(", Last>"):
            continue
        if row[1].endswith(", First>"):
            last = int(rows[at + 1][0], 16)
        else:
            last = c
        for code in range(c, last + 1):
            category[code] = row[2]
            if row[2] == "Nd":
                digit[code] = code - int(row[6])
        if row[5] and not row[5].startswith("<"):
            decomposition[c] = [int(part, 16) for part in row[5].split()]
    return script, xid, ignorable, not_nfkc, deprecated, category, digit, block, decomposition


def marks_of(c, decomposition, category):
    """The nonspacing marks of `c`'s full canonical decomposition, in order."""
    if c not in decomposition:
        return [c] if category.get(c) == "Mn" else []
    return [m for part in decomposition[c] for m in marks_of(part, decomposition, category)]


def table(ucd):
    script, xid, ignorable, not_nfkc, deprecated, category, digit, block, decomposition = load(ucd)
    latin_alike = {ord(c) for letters in LATIN_ALIKE.values() for c in letters}
    bit = {name: 1 << at for at, name in enumerate(BITS)}
    every = (1 << len(BITS)) - 1
    # The marks that precomposed letters of living orthographies hold.
    used_marks = {m for c in decomposition for m in marks_of(c, decomposition, category)
                  if category.get(c, "").startswith("L") and block.get(c) not in UNCOMMON_BLOCKS}

    def may_show(c):
        if c in ALSO_ALLOWED:
            return True
        if c not in xid or c in ignorable or c in not_nfkc or c in deprecated:
            return False
        if c in DELIMITER_LIKE or category.get(c) in ("Pc", "Lu", "Lt"):
            return False
        if block.get(c) in UNCOMMON_BLOCKS or any(a <= c <= b for a, b in UNCOMMON_RANGES):
            return False
        if block.get(c) in DECOMPOSED_ONLY_BLOCKS:
            return c in decomposition or c in used_marks
        return True

    rows = []
    for c in range(0x80, 0x110000):
        if not may_show(c):
            continue
        scripts = script.get(c, {"Zzzz"})
        if scripts <= {"Zyyy", "Zinh"}:
            mask = every
        else:
            mask = 0
            for name in scripts:
                for member in [name] + AUGMENTED.get(name, []):
                    mask |= bit.get(member, 0)
            if mask == 0:
                continue
        flags = 0
        if category.get(c) == "Mn":
            flags |= 1
        if c in latin_alike:
            flags |= 2
        if c in SLASH_LIKE_OUTSIDE_JAPANESE:
            flags |= 4
        if c in TURKIC_ONLY:
            flags |= 8
        value = (mask, digit.get(c, 0), flags)
        if rows and rows[-1][1] == c - 1 and rows[-1][2] == value:
            rows[-1][1] = c
        else:
            rows.append([c, c, value])
    allowed = lambda c: any(first <= c <= last for first, last, _ in rows)
    marked = []
    for c in sorted(decomposition):
        marks = marks_of(c, decomposition, category)
        if marks and category.get(c) != "Mn" and allowed(c):
            marked.append((c, (marks + [0, 0, 0])[:3]))
    return rows, marked


def header(tables, ucd):
    rows, marked = tables
    with open(os.path.join(ucd, "ReadMe.txt"), encoding="utf-8") as source:
        found = re.search(r"Version (\d+\.\d+\.\d+)", source.read())
    version = found.group(1) if found else "unknown"
    out = []
    w = out.append
    w("// SPDX-License-Identifier: MIT")
    w("/// @file")
    w("/// Written by tools/host-display-tables.py from Unicode's character database; do not edit.")
    w("/// The code points that a host label may show in Unicode, with their scripts. Not part of")
    w("/// the Url class; nothing here is exported from the library.")
    w("#ifndef TESK_FORMAT_URL_DETAIL_HOSTDISPLAYTABLES_H")
    w("#define TESK_FORMAT_URL_DETAIL_HOSTDISPLAYTABLES_H")
    w("")
    w("#include <cstdint>")
    w("")
    w("namespace tesk {")
    w("namespace format {")
    w("namespace url {")
    w("namespace detail {")
    w("")
    w("/// The Unicode version of the data the tables were written from.")
    w(f'inline constexpr const char* hostDisplayUnicodeVersion = "{version}";')
    w("")
    w("/// Bits of HostDisplayRange::scripts, one a script or writing system.")
    for at, name in enumerate(BITS):
        w(f"inline constexpr std::uint64_t hostScript{name} = std::uint64_t{{1}} << {at};")
    w(f"inline constexpr std::uint64_t hostScriptsAll = (std::uint64_t{{1}} << {len(BITS)}) - 1;")
    w("")
    w("/// Bits of HostDisplayRange::flags.")
    w("inline constexpr std::uint8_t hostNonspacingMark = 1;")
    w("/// Spells a Latin name in a label of its script alone.")
    w("inline constexpr std::uint8_t hostLatinAlike = 2;")
    w("/// Reads as `/` or `-` beside a character that is not Japanese.")
    w("inline constexpr std::uint8_t hostSlashOutsideJapanese = 4;")
    w("/// Reads as an ASCII letter, and only Turkic languages write it.")
    w("inline constexpr std::uint8_t hostTurkicOnly = 8;")
    w("")
    w("struct HostDisplayRange {")
    w("    char32_t first;")
    w("    char32_t last;")
    w("    std::uint64_t scripts;  ///< hostScriptsAll for Common and Inherited")
    w("    char32_t zero;          ///< of a decimal digit, else 0")
    w("    std::uint8_t flags;")
    w("};")
    w("")
    w("// One entry a line, as the generator writes them.")
    w("// clang-format off")
    w(f"inline constexpr HostDisplayRange hostDisplayRanges[{len(rows)}] = {{")
    for first, last, (mask, zero, flags) in rows:
        w(f"    {{0x{first:X}, 0x{last:X}, 0x{mask:X}, 0x{zero:X}, {flags}}},")
    w("};")
    w("")
    w("/// A character whose canonical decomposition holds nonspacing marks, with the first three.")
    w("struct HostDecomposedMarks {")
    w("    char32_t character;")
    w("    char32_t marks[3];  ///< 0 past the last")
    w("};")
    w("")
    w(f"inline constexpr HostDecomposedMarks hostDecomposedMarks[{len(marked)}] = {{")
    for c, marks in marked:
        w(f"    {{0x{c:X}, {{0x{marks[0]:X}, 0x{marks[1]:X}, 0x{marks[2]:X}}}}},")
    w("};")
    w("// clang-format on")
    w("")
    w("}  // namespace detail")
    w("}  // namespace url")
    w("}  // namespace format")
    w("}  // namespace tesk")
    w("")
    w("#endif")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--check", action="store_true")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("output", nargs="?", default=os.path.join(
        here, "..", "include", "tesk", "format", "url", "detail", "HostDisplayTables.h"))
    args = parser.parse_args()
    text = header(table(args.ucd), args.ucd)
    if args.check:
        expected = re.search(r'UnicodeVersion = "([^"]*)"', text).group(1)
        with open(args.output, encoding="utf-8") as current:
            written = re.search(r'UnicodeVersion = "([^"]*)"', current.read())
        if not written or written.group(1) != expected:
            print(f"{args.output} was written from Unicode "
                  f"{written.group(1) if written else '(none)'}, {args.ucd} holds {expected}: "
                  "not compared")
            return 77
        with open(args.output, encoding="utf-8") as current:
            if current.read() != text:
                print(f"{args.output} is not what {sys.argv[0]} writes from {args.ucd}: "
                      "run it again", file=sys.stderr)
                return 1
        print(f"{args.output}: current for Unicode data in {args.ucd}")
        return 0
    with open(args.output, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
