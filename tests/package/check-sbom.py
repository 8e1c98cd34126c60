#!/usr/bin/env python3
"""Checks a release's SPDX 2.3 SBOM against the release folder it describes.

- the fields SPDX 2.3 requires, of the document, its creation info and each package;
- every SPDXID unique, and every element a relationship names defined;
- every file of the folder (but the SBOM, SHA256SUMS and the build record) described by the
  document, as a package with its file name and a SHA-256 that matches the file;
- each binary archive holding a TeskUrl package of its own that depends on a Qt Core; each
  debug archive related to an archive; each Windows Qt DLL generated from a source tar.

With --notices, checks instead that a Windows archive's notices credit the code inside its Qt
DLL, as the attribution list of tools/qt-mingw.sh (which the SBOM is made from) names it: each
library by name, with its license text in the archive's licenses/qt/ folder.

    check-sbom.py DIST SBOM
    check-sbom.py --notices ATTRIBUTIONS NOTICES LICENSES
"""
import hashlib
import json
import os
import sys

errors = []


def check(condition, message):
    if not condition:
        errors.append(message)


def report(summary):
    for message in errors:
        print("check-sbom.py: " + message, file=sys.stderr)
    print(summary + ("" if not errors else ", WRONG"))
    sys.exit(1 if errors else 0)


def check_notices(attributions, notices, licenses):
    with open(notices, encoding="utf-8") as stream:
        text = stream.read()
    with open(attributions, encoding="utf-8") as stream:
        entries = json.load(stream)
    check(entries, attributions + " names no library")
    for entry in entries:
        check("**%s**" % entry["Name"] in text, entry["Name"] + " is not named in " + notices)
        if entry["LicenseText"]:
            path = os.path.join(licenses, entry["Id"] + ".txt")
            check(os.path.isfile(path) and os.path.getsize(path) > 0,
                  "no license text " + path)
    report("%d libraries inside the Qt DLL named, with their license texts" % len(entries))


def main():
    if sys.argv[1:2] == ["--notices"]:
        check_notices(*sys.argv[2:5])
    dist, sbom = sys.argv[1:3]
    with open(sbom, encoding="utf-8") as stream:
        document = json.load(stream)
    for field in ("spdxVersion", "dataLicense", "SPDXID", "name", "documentNamespace",
                  "creationInfo"):
        check(field in document, "the document has no " + field)
    check(document.get("spdxVersion") == "SPDX-2.3", "not SPDX-2.3")
    check(document.get("dataLicense") == "CC0-1.0", "the data license is not CC0-1.0")
    check(document.get("SPDXID") == "SPDXRef-DOCUMENT", "the document's SPDXID")
    creation = document.get("creationInfo", {})
    check(creation.get("created") and creation.get("creators"), "no created or creators")

    packages = document.get("packages", [])
    ids = [package.get("SPDXID") for package in packages]
    check(len(ids) == len(set(ids)), "an SPDXID stands twice")
    by_id = {package.get("SPDXID"): package for package in packages}
    for package in packages:
        for field in ("SPDXID", "name", "downloadLocation"):
            check(field in package, "%s has no %s" % (package.get("name"), field))
        check(str(package.get("SPDXID", "")).startswith("SPDXRef-"),
              "%s: SPDXID without SPDXRef-" % package.get("name"))
        if package.get("filesAnalyzed", True):
            check("packageVerificationCode" in package,
                  "%s: files analysed without a verification code" % package.get("name"))

    relationships = document.get("relationships", [])
    known = set(ids) | {"SPDXRef-DOCUMENT"}
    for relationship in relationships:
        for side in ("spdxElementId", "relatedSpdxElement"):
            check(relationship.get(side) in known,
                  "a relationship names %s, which is not defined" % relationship.get(side))

    def related(element, kind):
        return [r["relatedSpdxElement"] for r in relationships
                if r["spdxElementId"] == element and r["relationshipType"] == kind]

    files = {package["packageFileName"]: package for package in packages
             if "packageFileName" in package}
    check(files, "the document describes no file")
    skipped = {"SHA256SUMS", os.path.basename(sbom)}
    for name in sorted(os.listdir(dist)):
        if (name in skipped or name.endswith(".buildinfo.txt")
                or not os.path.isfile(os.path.join(dist, name))):
            continue
        package = files.get(name)
        check(package is not None, name + " is not in the SBOM")
        if package is None:
            continue
        with open(os.path.join(dist, name), "rb") as stream:
            digest = hashlib.sha256(stream.read()).hexdigest()
        sums = {c["algorithm"]: c["checksumValue"] for c in package.get("checksums", [])}
        check(sums.get("SHA256") == digest, name + ": the SHA-256 does not match")
        described = [r for r in relationships if r["relationshipType"] == "DESCRIBES"
                     and r["relatedSpdxElement"] == package["SPDXID"]]
        check(described, name + " is not described by the document")
        if name.endswith("-debug.tar.gz") or name.endswith("-debug.zip"):
            archive = name.replace("-debug.", ".")
            check(any(by_id[e].get("packageFileName") == archive
                      for e in related(package["SPDXID"], "OTHER")),
                  name + " is not related to " + archive)
        elif name.endswith(".tar.gz") or name.endswith(".zip"):
            teskurl = [e for e in related(package["SPDXID"], "CONTAINS")
                       if by_id[e]["name"].startswith("TeskUrl (")]
            check(len(teskurl) == 1, name + " does not hold one TeskUrl package of its own")
            if teskurl:
                check(by_id[teskurl[0]]["name"] == "TeskUrl (%s)" % name,
                      name + " holds another archive's TeskUrl package")
                qt = [e for e in related(teskurl[0], "DEPENDS_ON")
                      if "qt" in by_id[e]["name"].lower()]
                check(len(qt) == 1, name + ": its TeskUrl does not depend on one Qt Core")
                if qt and name.endswith(".zip"):
                    check(qt[0] in related(package["SPDXID"], "CONTAINS"),
                          name + ": the Qt DLL it depends on is not inside it")
                    sources = related(qt[0], "GENERATED_FROM")
                    check(len(sources) == 1 and by_id[sources[0]].get("packageFileName", "")
                          .endswith("-source.tar"), name + ": its Qt DLL names no source tar")
                if qt and name.endswith(".tar.gz"):
                    purls = [r["referenceLocator"] for r in by_id[qt[0]].get("externalRefs", [])]
                    check(any(p.startswith("pkg:deb/debian/libqt") for p in purls),
                          name + ": its Qt Core has no Debian purl")
    report("SBOM: %d packages, %d relationships, %d files checked"
           % (len(packages), len(relationships), len(files)))


if __name__ == "__main__":
    main()
