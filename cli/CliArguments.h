#pragma once
#include <string>
#include <vector>

// The command line after the subcommand: positional arguments and the options
// every subcommand understands.
struct CliArguments {
    std::vector<std::string> positional;
    std::string library;   // --library DIR: the widget library to load instead of the program's
    std::string page;      // --page NAME (render, arrange)
    std::string viewport;  // --viewport NAME (arrange)
    std::string output;    // -o FILE (arrange)
    std::string port;      // --port N (serve)
    std::string host;      // --host ADDRESS (serve)
    bool design = false;   // --design (render)
    bool force = false;    // --force (export; publish: delete more than --max-deletes)
    // publish
    bool dryRun = false;           // --dry-run
    bool verify = false;           // --verify
    bool deleteRemote = false;     // --delete
    bool allowUnencrypted = false; // --allow-unencrypted (ftp://)
    std::string maxDeletes;        // --max-deletes N
    std::string jobs;              // --jobs N
    std::string identity;          // --identity FILE
    std::string acceptHostKey;     // --accept-host-key SHA256:...
    std::string endpoint;          // --endpoint URL (s3)
    std::string region;            // --region NAME (s3)
    std::string caFile;            // --ca-file FILE
};

// Parses argv[first..]; false with `error` set on an unknown option or a missing value.
bool ParseCliArguments(int argc, char** argv, int first, CliArguments& arguments, std::string& error);

// Writes "quillora-cli: <message>" to stderr.
void ReportError(const std::string& message);
