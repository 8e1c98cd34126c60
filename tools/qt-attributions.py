#!/usr/bin/env python3
"""Lists the third-party code compiled into a Qt Core DLL, from Qt's own attribution files.

Qt's source describes each piece of third-party code it carries in a qt_attribution.json beside
it: its name, version, license, copyright and license file. This reads every such file under
src/ of the Qt SOURCE tree and keeps the entries whose files the compiler read while it built
Qt Core: the dependency files (.d) that the compiler wrote under the corelib and 3rdparty folders
of BUILD (Qt 5's make build), or what Ninja recorded of them for the objects there (Qt 6's,
`ninja -t deps`, since Ninja keeps them in its own log and removes the files). An entry without
a file list stands for its whole folder (or its "Path" in it).

Writes OUT/teskurl-qt-attributions.json (the entries, sorted by Id) and OUT/licenses/ID.txt (each
entry's license text as Qt ships it), and prints one line per entry.

    qt-attributions.py SOURCE BUILD OUT
"""
import json
import os
import subprocess
import sys


def in_core(relative):
    return "/corelib" in "/" + relative or "/3rdparty" in "/" + relative


def ninja_dependency_paths(build):
    """The same from Ninja's log: "OBJECT: #deps ..." then one indented path a line."""
    if not os.path.exists(os.path.join(build, ".ninja_deps")):
        return set()
    output = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                            capture_output=True, text=True).stdout
    paths = set()
    keep = False
    for line in output.splitlines():
        if line and not line.startswith(" "):
            keep = in_core(os.path.dirname(line.split(":", 1)[0]))
        elif keep and line.strip():
            paths.add(resolve(line.strip(), build, build))
    return paths


def dependency_paths(build):
    """Every file the compiler read for the objects under BUILD's corelib and 3rdparty folders."""
    paths = ninja_dependency_paths(build)
    for top, _, files in os.walk(build):
        if not in_core(os.path.relpath(top, build).replace(os.sep, "/")):
            continue
        for name in files:
            if not name.endswith(".d"):
                continue
            with open(os.path.join(top, name), encoding="utf-8", errors="replace") as stream:
                text = stream.read().replace("\\\n", " ")
            for line in text.splitlines():
                _, _, prerequisites = line.partition(": ")
                for path in prerequisites.split():
                    paths.add(resolve(path, top, build))
    return paths


def resolve(path, top, build):
    """A relative path in a .d file is relative to the compiler's working folder: the .d file's
    folder or one of its parents up to BUILD. The first of those where the file exists."""
    if os.path.isabs(path):
        return os.path.normpath(path)
    folder = top
    while True:
        candidate = os.path.normpath(os.path.join(folder, path))
        if os.path.exists(candidate) or folder == build or len(folder) <= len(build):
            return candidate
        folder = os.path.dirname(folder)


def attribution_entries(source):
    for top, _, files in os.walk(os.path.join(source, "src")):
        if "qt_attribution.json" not in files:
            continue
        with open(os.path.join(top, "qt_attribution.json"), encoding="utf-8") as stream:
            # Some files hold raw tabs in strings.
            data = json.loads(stream.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield top, entry


def main():
    source, build, out = (os.path.abspath(argument) for argument in sys.argv[1:4])
    read = dependency_paths(build)
    if not read:
        sys.exit("qt-attributions.py: no dependency files under " + build)
    kept = []
    for folder, entry in attribution_entries(source):
        base = os.path.normpath(os.path.join(folder, entry.get("Path", "")))
        files = entry.get("Files", "").split()
        if files:
            used = any(os.path.join(base, name) in read for name in files)
        else:
            used = any(path.startswith(base + os.sep) for path in read)
        if not used:
            continue
        license_text = ""
        if entry.get("LicenseFile"):
            with open(os.path.join(folder, entry["LicenseFile"]), encoding="utf-8",
                      errors="replace") as stream:
                license_text = stream.read()
        kept.append({
            "Id": entry["Id"],
            "Name": entry.get("Name", entry["Id"]),
            "Version": entry.get("Version", ""),
            "License": entry.get("License", ""),
            "LicenseId": entry.get("LicenseId", ""),
            "Copyright": entry.get("Copyright", ""),
            "QtUsage": entry.get("QtUsage", ""),
            "Folder": os.path.relpath(folder, source).replace(os.sep, "/"),
            "LicenseText": bool(license_text),
        })
        if license_text:
            os.makedirs(os.path.join(out, "licenses"), exist_ok=True)
            with open(os.path.join(out, "licenses", entry["Id"] + ".txt"), "w",
                      encoding="utf-8") as stream:
                stream.write(license_text)
    kept.sort(key=lambda entry: entry["Id"])
    with open(os.path.join(out, "teskurl-qt-attributions.json"), "w", encoding="utf-8") as stream:
        json.dump(kept, stream, indent=2, sort_keys=True, ensure_ascii=False)
        stream.write("\n")
    for entry in kept:
        print("%s %s (%s)" % (entry["Id"], entry["Version"] or "-",
                              entry["LicenseId"] or entry["License"] or "no license named"))


if __name__ == "__main__":
    main()
