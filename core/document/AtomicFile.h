#pragma once
#include <functional>
#include <string>
#include <string_view>

// How replacing a file ended.
enum class AtomicWriteResult {
    Written,
    CannotCreate,  // no temporary file could be made beside the target
    WriteFailed,   // writing, flushing or renaming failed; the old file is untouched
};

// Writes a text to a temporary file in the target's directory, flushes it to
// the disk and only then renames it over the target. On any failure the
// temporary file is removed and the target keeps its old content. The producer
// hands the text piece by piece to the function it is given, which returns
// false once writing failed; the producer returns false when it could not
// write everything.
using TextProducer = std::function<bool(const std::function<bool(std::string_view)>& write)>;
AtomicWriteResult WriteFileAtomically(const std::string& path, const TextProducer& produce);
