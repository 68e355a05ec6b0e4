#pragma once
#include <mutex>
#include <string>

// The SSH host-key rule of SFTP targets: a key the user's known_hosts lists for
// the host is used, a key that differs from the listed one is always refused,
// and an unknown key is refused unless its fingerprint is the one the user
// accepted, which is then added to known_hosts.
struct HostKeyCheck {
    std::string knownHostsPath;       // ~/.ssh/known_hosts unless set
    std::string acceptedFingerprint;  // "SHA256:..." the user accepted, or empty

    // Filled in when a key was refused (shared by the connections of one publish).
    std::mutex mutex;
    std::string refusedFingerprint;
    bool refusedAsChanged = false;
    bool accepted = false;  // the accepted key was added to known_hosts
};

std::string DefaultKnownHostsPath();
// "SHA256:" and the unpadded base64 of the key blob's SHA-256, as ssh prints it.
std::string HostKeyFingerprint(const std::string& keyBlob);
// The key type a key blob names in its first field ("ssh-ed25519", ...); empty
// when the blob is malformed.
std::string HostKeyType(const std::string& keyBlob);
// Appends "host key-type base64" to known_hosts ("[host]:port" for a port other
// than 22), creating the file and its folder private to the user. False when it
// could not be written.
bool AddKnownHost(const std::string& knownHostsPath, const std::string& host, int port, const std::string& keyBlob);
