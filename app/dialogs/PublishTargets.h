#pragma once
#include <QList>
#include <QString>

// A named place a site is published to. No secret is kept here: passwords and
// S3 secret keys live in the desktop keyring or are asked for at each publish.
struct NamedPublishTarget {
    QString name;        // "production", "staging", ...
    QString address;     // sftp://, ftps://, ftp:// or s3:// address
    QString endpoint;    // S3: http(s)://host[:port]; empty for AWS
    QString region;      // S3
    QString accessKey;   // S3 access key id (not secret)
    QString identity;    // SFTP private key file; empty for the usual keys
    QString webAddress;  // where visitors see the site, for "Open Site"
    int maxDeletes = 100;  // more deletes than this refuse the publish
    int jobs = 4;          // files sent at once
};

// The bounds the form and the settings keep the two numbers in.
constexpr int kMaxPublishJobs = 16;
constexpr int kMaxPublishDeletes = 1000000;

// The targets of a site, kept in the user's settings under the site file's path.
QList<NamedPublishTarget> LoadPublishTargets(const QString& siteFile);
void SavePublishTargets(const QString& siteFile, const QList<NamedPublishTarget>& targets);
