/*
 * Builds the default known_hosts path, the SHA-256 fingerprint of an SSH host key blob, and the
 * key type read from the blob's first field. It also appends a host line to known_hosts.
 * AddKnownHost calls HostKeyType first, so a malformed blob is rejected before any folder or file
 * is touched.
 */
#include "core/publish/HostKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/services/Sha256.h"

std::string DefaultKnownHostsPath() {
    const char* home = std::getenv("HOME");
    // With HOME unset the result is "/.ssh/known_hosts".
    return std::string(home ? home : "") + "/.ssh/known_hosts";
}

std::string HostKeyFingerprint(const std::string& keyBlob) { return "SHA256:" + Base64Unpadded(RawSha256(keyBlob)); }

std::string HostKeyType(const std::string& keyBlob) {
    if (keyBlob.size() < 4) return std::string();
    const auto* bytes = reinterpret_cast<const unsigned char*>(keyBlob.data());
    // The first field is a 4-byte big-endian length followed by that many bytes. For example, 00
    // 00 00 0b followed by "ssh-ed25519" gives a length of 11.
    const std::uint32_t length = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                 (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    // The size is at least 4 here, so size - 4 cannot wrap. A length over 64, or past the blob's
    // end, yields an empty type.
    if (length == 0 || length > 64 || length > keyBlob.size() - 4) return std::string();
    std::string type = keyBlob.substr(4, length);
    // Only printable ASCII other than a space is kept, so the type cannot split or break the
    // known_hosts line.
    for (char c : type)
        if (c <= ' ' || c > '~') return std::string();
    return type;
}

bool AddKnownHost(const std::string& knownHostsPath, const std::string& host, int port, const std::string& keyBlob) {
    const std::string type = HostKeyType(keyBlob);
    if (type.empty()) return false;
    const std::filesystem::path folder = std::filesystem::path(knownHostsPath).parent_path();
    // Only the immediate parent folder is created, with mode 0700. A folder that already exists is
    // accepted, but a missing grandparent makes this fail.
    if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Port 0 and port 22 use the bare host. For example, host h with port 2222 is written as
    // "[h]:2222".
    const std::string name = port == 0 || port == 22 ? host : "[" + host + "]:" + std::to_string(port);
    std::string line = name + " " + type + " " + Base64(keyBlob) + "\n";
    // A file whose last line has no line end would run the two lines together.
    if (std::ifstream existing(knownHostsPath, std::ios::binary | std::ios::ate); existing && existing.tellg() > 0) {
        existing.seekg(-1, std::ios::end);
        if (existing.get() != '\n') line.insert(0, "\n");
    }
    // O_APPEND adds to the end of an existing file. The mode 0600 applies only when the file is
    // created here.
    const int descriptor = ::open(knownHostsPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) return false;
    const bool written = ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(descriptor);
    return written;
}
