// The libcurl column of docs/security.md's table: the host libcurl reads from each toString()
// the table gives, on either Qt major, as a transfer reads it. A transfer parses the URL with
// CURLU_NON_SUPPORT_SCHEME and CURLU_GUESS_SCHEME and converts a non-ASCII host with libidn2,
// which works only in a UTF-8 locale (in the C locale such a host fails), so this reads the host
// with CURLU_PUNYCODE in C.UTF-8. Each reading is also checked against a real transfer: libcurl
// sends the URL to a local proxy, which records the host of the request line (CONNECT) or of
// the Host header.
// With the argument -, it reads one URL a line from standard input instead and writes, for
// each, the host read and the host the transfer sent ("none" when it sent no request), separated
// by a tab, for the differential check.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "SecurityTable.h"

namespace {

// "rejects" when libcurl refuses the URL or cannot convert its host, the empty string when it
// has none, the host otherwise.
std::string curlHost(const std::string& text) {
    CURLU* handle = curl_url();
    if (!handle) {
        return "curl_url() failed";
    }
    std::string result = "rejects";
    if (curl_url_set(handle, CURLUPART_URL, text.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        const CURLUcode got = curl_url_get(handle, CURLUPART_HOST, &host, CURLU_PUNYCODE);
        if (got == CURLUE_OK) {
            result = host;
        } else if (got == CURLUE_NO_HOST) {
            result.clear();
        }
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return result;
}

// A proxy on 127.0.0.1 that answers every request at once and keeps the host it was asked for:
// that of "CONNECT host:port" (https), or of the Host header (http, and ftp through a proxy),
// without the port.
class RecordingProxy {
  public:
    RecordingProxy() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("no listening socket on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RecordingProxy() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        host_ = "none";
    }
    std::string host() {
        std::lock_guard<std::mutex> lock(mutex_);
        return host_;
    }

  private:
    static std::string withoutPort(const std::string& authority) {
        const std::size_t colon = authority.rfind(':');
        const std::size_t bracket = authority.rfind(']');
        if (colon == std::string::npos || (bracket != std::string::npos && bracket > colon)) {
            return authority;
        }
        return authority.substr(0, colon);
    }
    static std::string requestedHost(const std::string& request) {
        if (request.compare(0, 8, "CONNECT ") == 0) {
            return withoutPort(request.substr(8, request.find(' ', 8) - 8));
        }
        std::size_t line = request.find("\r\n");
        while (line != std::string::npos && line + 2 < request.size()) {
            const std::size_t end = request.find("\r\n", line + 2);
            std::string header = request.substr(line + 2, end - line - 2);
            if (header.size() > 5 && strncasecmp(header.c_str(), "host:", 5) == 0) {
                const std::size_t value = header.find_first_not_of(' ', 5);
                return withoutPort(header.substr(value == std::string::npos ? 5 : value));
            }
            line = end;
        }
        return "empty";
    }
    void serve() {
        while (true) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            if (request.find("\r\n\r\n") != std::string::npos) {
                std::lock_guard<std::mutex> lock(mutex_);
                host_ = requestedHost(request);
            }
            // A refused tunnel ends an https transfer before TLS; a plain request gets nothing.
            const char* answer = request.compare(0, 8, "CONNECT ") == 0
                                     ? "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"
                                     : "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
            (void)send(client, answer, std::strlen(answer), MSG_NOSIGNAL);
            close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string host_ = "none";
};

// The host that a transfer of `text` sends to the proxy, or "none" when it sends no request.
std::string transferHost(CURL* easy, RecordingProxy& proxy, const std::string& text) {
    proxy.forget();
    curl_easy_reset(easy);
    const std::string address = "http://127.0.0.1:" + std::to_string(proxy.port());
    curl_easy_setopt(easy, CURLOPT_URL, text.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, address.c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    (void)curl_easy_perform(easy);
    return proxy.host();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace teskurl_security;
    // libcurl converts international names only where the locale's character set is UTF-8.
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "C.utf8") == nullptr) {
        std::cerr << "security_curl_column: no C.UTF-8 locale\n";
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    RecordingProxy proxy;
    CURL* easy = curl_easy_init();
    if (argc == 2 && std::string(argv[1]) == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            const std::string host = curlHost(line);
            std::cout << (host.empty() ? "empty" : host) << '\t' << transferHost(easy, proxy, line)
                      << '\n';
        }
        curl_easy_cleanup(easy);
        return std::cout.good() && std::cin.eof() ? 0 : 1;
    }
    Claims claims;
    int transfers = 0;
    try {
        const Table inputs = table("table");
        for (const Row& row : inputs.rows) {
            for (const Version& version : versionsOf(row)) {
                std::string text;
                std::string documented;
                const std::string name = row.name + " on Qt " + versionText(version);
                if (!valueAt(row.cells[inputs.column("toString()")], version, text) ||
                    !valueAt(row.cells[inputs.column("libcurl host of toString()")], version,
                             documented)) {
                    claims.fail(name + ": no toString() or libcurl value");
                    continue;
                }
                const std::string read = curlHost(text);
                claims.check(name, "libcurl's host of toString()", documented, read);
                const std::string sent = transferHost(easy, proxy, text);
                if (sent != "none") {
                    ++transfers;
                    claims.check(name, "the host a transfer of toString() sends", read, sent);
                }
            }
        }
    } catch (const std::exception& error) {
        claims.fail(error.what());
    }
    curl_easy_cleanup(easy);
    std::cout << "libcurl " << curl_version_info(CURLVERSION_NOW)->version << ", libidn2 "
              << (curl_version_info(CURLVERSION_NOW)->libidn
                      ? curl_version_info(CURLVERSION_NOW)->libidn
                      : "none")
              << "; " << transfers << " transfers sent a request\n";
    return transfers > 0 ? claims.report() : 1;
}
