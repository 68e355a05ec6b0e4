#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "core/publish/PublishAddress.h"
#include "core/publish/RemoteStore.h"

struct HostKeyCheck;

// The secrets and files a connection needs. Secrets live only in memory: they
// are handed to the transfer library, never written anywhere.
struct PublishCredentials {
    std::string password;      // SFTP or FTP password, or the passphrase of the identity file
    std::string identityFile;  // SFTP private key; empty: the user's usual keys and agent
    std::string accessKey;     // S3
    std::string secretKey;     // S3
    std::string caFile;        // certificates to trust for FTPS and https endpoints; empty: the system's
};

// A store that speaks SFTP, FTPS/FTP or S3 (Signature V4, path-style addresses)
// through libcurl. `hostKeys` (SFTP) and `cancel` must outlive it; setting
// `cancel` stops a transfer under way.
std::unique_ptr<IRemoteStore> MakeCurlStore(const PublishTarget& target, const PublishCredentials& credentials,
                                            HostKeyCheck* hostKeys, const std::atomic<bool>* cancel);
