#pragma once
#include <string>

// Where a site is published, as the user writes it:
//   sftp://user@host[:port]/path     (the path is absolute on the server)
//   ftps://user@host[:port]/path     (explicit TLS; the path is below the login folder)
//   ftp://user@host[:port]/path      (no encryption; callers confirm it first)
//   s3://bucket[/prefix]             (with an endpoint and a region)
// An address never carries a password: secrets come from the keyring or the
// environment, never from text that ends up on a command line or in a file.
enum class PublishProtocol { Sftp, Ftps, Ftp, S3 };

struct PublishTarget {
    PublishProtocol protocol = PublishProtocol::Sftp;
    std::string user;
    std::string host;
    int port = 0;  // 0: the protocol's own
    std::string path;    // sftp, ftp: the folder, "/"-separated, without a trailing "/"
    std::string bucket;  // s3
    std::string prefix;  // s3: the key prefix, without leading or trailing "/"
    std::string endpoint;  // s3: "http(s)://host[:port]"; empty: the AWS endpoint of the region
    std::string region = "us-east-1";
};

// Parses an address; false with `error` set when it is not one of the forms above
// or carries a password.
bool ParsePublishAddress(const std::string& text, PublishTarget& target, std::string& error);
// Sets the S3 endpoint (an http or https address, no path) and the region.
// False with `error` set when either is malformed.
bool SetS3Endpoint(PublishTarget& target, const std::string& endpoint, const std::string& region, std::string& error);

// The address as the user would write it again (no secret in it).
std::string PublishAddressText(const PublishTarget& target);
// True when the protocol sends everything unencrypted.
bool IsUnencrypted(const PublishTarget& target);
