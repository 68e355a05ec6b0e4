#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// One connection to where a site is published. Paths are relative to the
// target's folder (or key prefix), "/"-separated. Each call gives false with a
// reason the user can act on when it fails; a store is used by one thread at a time.
class IRemoteStore {
public:
    virtual ~IRemoteStore() = default;
    enum class FetchResult { Found, Missing, Failed };
    // Reads a small file (the manifest) of at most `limit` bytes.
    virtual FetchResult Fetch(const std::string& path, std::size_t limit, std::string& content, std::string& error) = 0;
    // Writes a local file so that a reader sees either the old or the whole new
    // file (under a temporary name renamed into place where the protocol knows
    // renaming), creating folders as needed.
    virtual bool Upload(const std::string& localFile, const std::string& path, std::string& error) = 0;
    virtual bool UploadText(const std::string& content, const std::string& path, std::string& error) = 0;
    // Deletes a file; one that is already gone counts as deleted.
    virtual bool Remove(const std::string& path, std::string& error) = 0;
};

using RemoteStoreFactory = std::function<std::unique_ptr<IRemoteStore>()>;
