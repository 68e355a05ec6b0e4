#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/publish/RemoteStore.h"

struct VerifyFinding {
    std::string path;
    std::string problem;  // "missing", "size differs", "content differs", or why it could not be read
};

// Reads the remote manifest and every file it lists back from the store, and
// compares each with its size and SHA-256 there. False with `error` set when the
// manifest cannot be read; `checked` counts the files compared.
bool VerifyRemote(IRemoteStore& store, std::vector<VerifyFinding>& findings, std::size_t& checked, std::string& error);
