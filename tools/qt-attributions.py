#!/usr/bin/env python3
"""Lists the third-party code compiled into a Qt Core DLL, from Qt's own attribution files.

Qt's source describes each piece of third-party code it carries in a qt_attribution.json beside
it: its name, version, license, copyright and license file. This reads every such file under
src/ of the Qt SOURCE tree and keeps the entries whose files the compiler read while it built
Qt Core: the dependency files (.d) that the compiler wrote under the corelib and 3rdparty folders
of BUILD (Qt 5's make build), or what Ninja recorded of them for the objects there (Qt 6's,
`ninja -t deps`, since Ninja keeps them in its own log and removes the files). An entry without
a file list stands for its whole folder (or its "Path" in it).

Qt has written these files in more than one shape: "Files" is one space-separated string up to
Qt 6.4 and may be a list of names from Qt 6.8 on; the license file is "LicenseFile" (a string)
or "LicenseFiles" (a list); "Copyright" is a string or a list of lines, or "CopyrightFile"
names a file that holds them. Anything else stops this with the file and the field named, since
a silently skipped entry would leave code uncredited.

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
    output = subprocess.run(["ninja", "-t", "deps"], cwd=build, check=True,
                            capture_output=True, text=True).stdout
    paths = set()
    keep = False
    for line in output.splitlines():
        if line and not line.startswith(" "):
            if ": #deps " not in line:
                fail("ninja -t deps printed a line of an unknown shape: " + line)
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


def fail(message):
    sys.exit("qt-attributions.py: " + message)


def attribution_entries(source):
    found = False
    for top, _, files in os.walk(os.path.join(source, "src")):
        if "qt_attribution.json" not in files:
            continue
        found = True
        path = os.path.join(top, "qt_attribution.json")
        with open(path, encoding="utf-8") as stream:
            try:
                # Some files hold raw tabs in strings.
                data = json.loads(stream.read(), strict=False)
            except ValueError as error:
                fail("%s is not JSON: %s" % (path, error))
        if isinstance(data, dict):
            data = [data]
        if not isinstance(data, list) or not all(isinstance(entry, dict) for entry in data):
            fail("%s holds neither an object nor a list of objects" % path)
        for entry in data:
            yield top, path, entry
    if not found:
        fail("no qt_attribution.json under " + os.path.join(source, "src"))


def names(entry, key, path):
    """A field that lists names: absent, one space-separated string, or a list of strings."""
    value = entry.get(key, [])
    if isinstance(value, str):
        return value.split()
    if isinstance(value, list) and all(isinstance(name, str) for name in value):
        return value
    fail("%s: entry %r has a %s that is neither a string nor a list of strings: %r" %
         (path, entry.get("Id"), key, value))


def text(entry, key, path):
    """A field that holds one string (absent: empty)."""
    value = entry.get(key, "")
    if not isinstance(value, str):
        fail("%s: entry %r has a %s that is not a string: %r" % (path, entry.get("Id"), key, value))
    return value


def main():
    source, build, out = (os.path.abspath(argument) for argument in sys.argv[1:4])
    read = dependency_paths(build)
    if not read:
        sys.exit("qt-attributions.py: no dependency files under " + build)
    kept = []
    for folder, path, entry in attribution_entries(source):
        entry_id = text(entry, "Id", path)
        if not entry_id:
            fail("%s: an entry has no Id" % path)
        base = os.path.normpath(os.path.join(folder, text(entry, "Path", path)))
        files = names(entry, "Files", path)
        if files:
            used = any(os.path.join(base, name) in read for name in files)
        else:
            used = any(read_path.startswith(base + os.sep) for read_path in read)
        if not used:
            continue
        license_files = names(entry, "LicenseFile", path) + names(entry, "LicenseFiles", path)
        license_parts = []
        for name in license_files:
            license_path = os.path.join(folder, name)
            if not os.path.isfile(license_path):
                fail("%s: entry %r names a license file that does not exist: %s" %
                     (path, entry_id, name))
            with open(license_path, encoding="utf-8", errors="replace") as stream:
                license_parts.append(stream.read())
        license_text = "\n".join(license_parts)
        # Copyright is one string, or a list of lines from Qt 6.8 on.
        copyright_lines = entry.get("Copyright", "")
        if isinstance(copyright_lines, list) and all(isinstance(line, str)
                                                     for line in copyright_lines):
            copyright_lines = "\n".join(copyright_lines)
        elif not isinstance(copyright_lines, str):
            fail("%s: entry %r has a Copyright that is neither a string nor a list of strings" %
                 (path, entry_id))
        # Or the copyright lines are in a file of their own.
        copyright_file = text(entry, "CopyrightFile", path)
        if copyright_file and not copyright_lines:
            copyright_path = os.path.join(folder, copyright_file)
            if not os.path.isfile(copyright_path):
                fail("%s: entry %r names a copyright file that does not exist: %s" %
                     (path, entry_id, copyright_file))
            with open(copyright_path, encoding="utf-8", errors="replace") as stream:
                copyright_lines = stream.read().strip()
        kept.append({
            "Id": entry_id,
            "Name": text(entry, "Name", path) or entry_id,
            "Version": text(entry, "Version", path),
            "License": text(entry, "License", path),
            "LicenseId": text(entry, "LicenseId", path),
            "Copyright": copyright_lines,
            "QtUsage": text(entry, "QtUsage", path),
            "Folder": os.path.relpath(folder, source).replace(os.sep, "/"),
            "LicenseText": bool(license_text),
        })
        if license_text:
            os.makedirs(os.path.join(out, "licenses"), exist_ok=True)
            with open(os.path.join(out, "licenses", entry_id + ".txt"), "w",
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
