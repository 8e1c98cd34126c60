// The version of the Qt library the process runs on, for table rows whose result changed within
// a Qt major. The library links Qt dynamically, so the Qt it runs on decides, not the one it was
// built against. Defined in QtVersion.cpp, so that a suite need not include Qt's headers.
#ifndef TESKURL_TESTS_QT_VERSION_H
#define TESKURL_TESTS_QT_VERSION_H

namespace teskurl_test {

// As QT_VERSION_CHECK(major, minor, patch) gives it.
constexpr int qtVersion(int major, int minor, int patch = 0) {
    return (major << 16) | (minor << 8) | patch;
}

// qVersion() read as qtVersion() gives it.
int runtimeQtVersion();

}  // namespace teskurl_test

#endif  // TESKURL_TESTS_QT_VERSION_H
