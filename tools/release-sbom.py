#!/usr/bin/env python3
"""Writes the SPDX 2.3 SBOM of a TeskUrl release to standard output.

One package per file in dist/, with its SHA-256. Each binary archive CONTAINS a TeskUrl package
of its own, which DEPENDS_ON what it loads: on Linux, Debian's Qt Core package of that major
(its minimum version and a purl), which the archive does not hold; on Windows, the Qt DLL inside
the archive, which CONTAINS the third-party code that Qt's attribution files name and is
GENERATED_FROM the source tar beside it, and the GCC runtime and winpthreads. Each debug archive
is related to its archive. The versions come from the installed Debian packages and the Qt
build. The document depends only on its arguments and the files, so the same release gives the
same bytes.
"""
import argparse
import datetime
import hashlib
import json
import os
import sys


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def spdx_id(text):
    return "SPDXRef-" + "".join(c if c.isalnum() or c in ".-" else "-" for c in text)


def purl_version(version):
    return version.replace("+", "%2B").replace(":", "%3A")


def qt_source(prefix):
    """The source package and version that tools/qt-mingw.sh recorded."""
    fields = {}
    with open(os.path.join(prefix, "teskurl-qt-source.txt"), encoding="utf-8") as stream:
        for line in stream:
            key, _, value = line.rstrip("\n").partition(": ")
            fields[key] = value
    package, version = fields["Debian source package"].split(" ", 1)
    return fields["Qt version"], package, version, fields["Configure options"]


def qt_attributions(prefix):
    """The third-party code that tools/qt-mingw.sh found compiled into the Qt DLL."""
    path = os.path.join(prefix, "teskurl-qt-attributions.json")
    if not os.path.isfile(path):
        sys.exit("release-sbom.py: no %s: the SBOM would leave out the code inside Qt's DLL"
                 % path)
    with open(path, encoding="utf-8") as stream:
        entries = json.load(stream)
    if not entries:
        sys.exit("release-sbom.py: %s names no library" % path)
    return entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--linux", action="append", default=[],
                        help="MAJOR:ARCHIVE:DEBUG_ARCHIVE:QT_PACKAGE:QT_MINIMUM")
    parser.add_argument("--gcc", required=True)
    parser.add_argument("--gcc-source", required=True)
    parser.add_argument("--winpthreads", required=True)
    parser.add_argument("--winpthreads-source", required=True)
    parser.add_argument("--windows", action="append", default=[],
                        help="MAJOR:ARCHIVE:DEBUG_ARCHIVE:SOURCE_TAR:QT_PREFIX")
    args = parser.parse_args()

    created = datetime.datetime.fromtimestamp(args.epoch, datetime.timezone.utc)
    packages = []
    relationships = []

    def add_package(name, version, license_concluded, license_declared, comment=None,
                    purl=None, **extra):
        package = {
            "SPDXID": spdx_id(name + "-" + version),
            "name": name,
            "versionInfo": version,
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            "licenseConcluded": license_concluded,
            "licenseDeclared": license_declared,
            "copyrightText": "NOASSERTION",
        }
        if comment:
            package["comment"] = comment
        if purl:
            package["externalRefs"] = [{"referenceCategory": "PACKAGE-MANAGER",
                                        "referenceType": "purl", "referenceLocator": purl}]
        package.update(extra)
        packages.append(package)
        return package["SPDXID"]

    def teskurl_package(archive, platform):
        return add_package("TeskUrl (%s)" % archive, args.version, "MIT", "MIT",
                           comment="TeskUrl for %s, built from commit %s" % (platform,
                                                                             args.commit),
                           supplier="NOASSERTION", primaryPackagePurpose="LIBRARY")

    def relate(element, relationship, related, comment=None):
        entry = {"spdxElementId": element, "relationshipType": relationship,
                 "relatedSpdxElement": related}
        if comment:
            entry["comment"] = comment
        relationships.append(entry)

    gcc_source, gcc_source_version = args.gcc_source.split(" ", 1)
    gcc = add_package(
        "GCC runtime libraries (libstdc++-6.dll, libgcc_s_seh-1.dll)", args.gcc,
        "GPL-3.0-or-later WITH GCC-exception-3.1", "GPL-3.0-or-later WITH GCC-exception-3.1",
        comment="Debian package gcc-mingw-w64-x86-64-posix-runtime, source package "
        + args.gcc_source,
        purl="pkg:deb/debian/%s@%s?arch=source" % (gcc_source, purl_version(gcc_source_version)))
    winpthreads_source, winpthreads_source_version = args.winpthreads_source.split(" ", 1)
    winpthreads = add_package(
        "winpthreads (libwinpthread-1.dll)", args.winpthreads, "MIT AND BSD-3-Clause",
        "MIT AND BSD-3-Clause",
        comment="Debian package mingw-w64-x86-64-dev, source package " + args.winpthreads_source,
        purl="pkg:deb/debian/%s@%s?arch=source"
        % (winpthreads_source, purl_version(winpthreads_source_version)))

    def add_file(file_name, contains, purpose, comment):
        checksum = sha256(os.path.join(args.dist, file_name))
        archive = add_package(
            file_name, args.version, "NOASSERTION", "NOASSERTION", comment=comment,
            packageFileName=file_name, primaryPackagePurpose=purpose,
            checksums=[{"algorithm": "SHA256", "checksumValue": checksum}])
        relate("SPDXRef-DOCUMENT", "DESCRIBES", archive)
        for element in contains:
            relate(archive, "CONTAINS", element)
        return archive

    def add_debug_archive(file_name, archive_name, archive):
        debug = add_file(file_name, [], "ARCHIVE", "Debug information of " + archive_name)
        relate(debug, "OTHER", archive, comment="the debug information of the binaries in "
               + archive_name + ", which name their debug files")

    for entry in args.linux:
        major, archive_name, debug_name, qt_package, qt_minimum = entry.split(":", 4)
        teskurl = teskurl_package(archive_name, "Linux x86_64 on Qt " + major)
        qt = add_package(
            qt_package, qt_minimum, "NOASSERTION", "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only",
            comment="Debian's Qt %s Core library, which the archive's binaries load from the "
            "system and the archive does not hold: version %s or later" % (major, qt_minimum),
            purl="pkg:deb/debian/%s?arch=amd64" % qt_package)
        relate(teskurl, "DEPENDS_ON", qt)
        archive = add_file(archive_name, [teskurl], "ARCHIVE",
                           "TeskUrl for Linux x86_64 on Qt " + major)
        add_debug_archive(debug_name, archive_name, archive)

    for entry in args.windows:
        major, archive_name, debug_name, source_tar, prefix = entry.split(":", 4)
        qt_version, qt_package, qt_package_version, options = qt_source(prefix)
        teskurl = teskurl_package(archive_name, "Windows x86_64 on Qt " + major)
        qt = add_package(
            "Qt %s Core (Qt%sCore.dll)" % (major, major), qt_version, "LGPL-3.0-only",
            "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only",
            comment="Cross-built for x86_64-w64-mingw32 from Debian source package %s %s "
            "with the configure options: %s" % (qt_package, qt_package_version, options),
            purl="pkg:deb/debian/%s@%s?arch=source" % (qt_package,
                                                       purl_version(qt_package_version)))
        relate(teskurl, "DEPENDS_ON", qt)
        relate(teskurl, "DEPENDS_ON", gcc)
        relate(teskurl, "DEPENDS_ON", winpthreads)
        for bundled in qt_attributions(prefix):
            license_id = bundled["LicenseId"] or "NOASSERTION"
            element = add_package(
                "%s (in Qt%sCore.dll)" % (bundled["Name"], major),
                bundled["Version"] or "NOASSERTION", license_id, license_id,
                comment="Compiled into Qt%sCore.dll from %s of Qt's source, as its "
                "qt_attribution.json (Id %s) describes it; license: %s"
                % (major, bundled["Folder"], bundled["Id"], bundled["License"] or "none named"))
            relate(qt, "CONTAINS", element)
        archive = add_file(archive_name, [teskurl, qt, gcc, winpthreads], "ARCHIVE",
                           "TeskUrl for Windows x86_64 on Qt %s, for MinGW-w64 clients" % major)
        add_debug_archive(debug_name, archive_name, archive)
        source = add_file(source_tar, [], "SOURCE",
                          "The corresponding source of Qt%sCore.dll in %s: Debian source "
                          "package %s %s" % (major, archive_name, qt_package, qt_package_version))
        relate(qt, "GENERATED_FROM", source)

    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": "TeskUrl-" + args.version,
        "documentNamespace": "https://spdx.org/spdxdocs/TeskUrl-%s-%s" % (args.version,
                                                                          args.commit),
        "creationInfo": {
            "created": created.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "creators": ["Tool: TeskUrl tools/release.sh"],
        },
        "packages": packages,
        "relationships": relationships,
    }
    json.dump(document, sys.stdout, indent=2, sort_keys=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
