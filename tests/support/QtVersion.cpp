/*
 * Parses qVersion() into one comparable integer, 5.15.2 becoming 0x050F02, and aborts the process
 * when three numbers cannot be read.
 */
#include "QtVersion.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

int teskurl_test::runtimeQtVersion() {
    int major = 0;
    int minor = 0;
    int patch = 0;
    if (std::sscanf(qVersion(), "%d.%d.%d", &major, &minor, &patch) != 3) {
        std::fprintf(stderr, "qVersion() gives \"%s\", not MAJOR.MINOR.PATCH\n", qVersion());
        std::abort();
    }
    return qtVersion(major, minor, patch);
}
