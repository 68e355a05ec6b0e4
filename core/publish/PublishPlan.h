#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/publish/PublishManifest.h"

// The order uploads go in, so a visitor never gets a page whose files are not
// there yet: everything a page uses first, then the pages, then the home page,
// then the sitemap. The manifest follows all of them.
enum class UploadPhase { Assets, Pages, HomePage, Sitemap };
UploadPhase PhaseOf(const std::string& path);

struct PublishPlan {
    // New and changed files, grouped by phase in the order above, each group in
    // path order.
    std::vector<PublishedFile> uploads;
    // Files an earlier publish wrote that the site no longer has, in path order.
    // Only files the remote manifest (or the local journal) names are ever here.
    std::vector<std::string> deletes;
    std::uint64_t uploadBytes = 0;
};

// Compares the local files with what the remote side is known to hold.
PublishPlan BuildPlan(const FileSet& local, const FileSet& remote);

// What the remote side holds after the plan ran with `deleted` removed: the local
// files, and the remote files that were not deleted (they stay on the server, so
// a later publish may still remove them).
FileSet FilesAfter(const FileSet& local, const FileSet& remote, const std::vector<std::string>& deleted);
