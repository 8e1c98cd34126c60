#!/usr/bin/env python3
"""Writes the SPDX 2.3 SBOM of a TeskUrl release to standard output.

One package for TeskUrl, one for each third-party component a Windows archive ships (Qt Core
of that major, the GCC runtime, winpthreads), with the versions the release script read from
the installed Debian packages and the Qt build, and one package per file in dist/, with its
SHA-256, holding what it ships. The document depends only on its arguments and the files, so
the same release gives the same bytes.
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--linux", nargs=2, required=True, metavar=("ARCHIVE", "DEBUG"))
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

    teskurl = add_package("TeskUrl", args.version, "MIT", "MIT",
                          comment="Built from commit " + args.commit,
                          supplier="NOASSERTION", primaryPackagePurpose="LIBRARY")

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
        relationships.append({"spdxElementId": "SPDXRef-DOCUMENT",
                              "relationshipType": "DESCRIBES", "relatedSpdxElement": archive})
        for element in contains:
            relationships.append({"spdxElementId": archive, "relationshipType": "CONTAINS",
                                  "relatedSpdxElement": element})

    add_file(args.linux[0], [teskurl], "ARCHIVE", "TeskUrl for Linux x86_64")
    add_file(args.linux[1], [], "ARCHIVE", "Debug information of " + args.linux[0])
    for entry in args.windows:
        major, archive, debug, source_tar, prefix = entry.split(":", 4)
        qt_version, qt_package, qt_package_version, options = qt_source(prefix)
        qt = add_package(
            "Qt %s Core (Qt%sCore.dll)" % (major, major), qt_version, "LGPL-3.0-only",
            "LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only",
            comment="Cross-built for x86_64-w64-mingw32 from Debian source package %s %s "
            "with the configure options: %s" % (qt_package, qt_package_version, options),
            purl="pkg:deb/debian/%s@%s?arch=source" % (qt_package,
                                                       purl_version(qt_package_version)))
        relationships.append({"spdxElementId": teskurl, "relationshipType": "DEPENDS_ON",
                              "relatedSpdxElement": qt})
        add_file(archive, [teskurl, qt, gcc, winpthreads], "ARCHIVE",
                 "TeskUrl for Windows x86_64 on Qt %s" % major)
        add_file(debug, [], "ARCHIVE", "Debug information of " + archive)
        add_file(source_tar, [], "SOURCE",
                 "The corresponding source of Qt%sCore.dll in %s: Debian source package %s %s"
                 % (major, archive, qt_package, qt_package_version))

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
