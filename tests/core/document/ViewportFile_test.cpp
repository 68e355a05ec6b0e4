// A site file whose viewports carry a preview width, or do not, reads and saves
// byte for byte as it was when nothing is changed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/document/TesseraDoc.h"
#include "core/library/Instantiate.h"
#include "core/model/SharedObjects.h"
#include "core/model/Viewport.h"
#include "tests/core/document/ScratchDirectory.h"
#include "tests/support/RecordingPrompt.h"
#include "tests/support/ScopedLibrary.h"

namespace {

// Binary mode keeps CR LF and every other byte as stored, which the byte-for-byte comparison
// needs.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, before the file is read
// back.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ViewportFile, UntouchedSitesSaveByteForByteWithAndWithoutPreviewWidth) {
    InstallInstantiation();
    InstallSharedObjectHooks();
    CRecordingPrompt prompt;
    CScopedLibrary library;
    CScratchDirectory scratch;
    // A file as the program writes it: the demo site saved once.
    const std::string written = scratch.Join("written.quillora");
    {
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(std::string(QUILLORA_PROGRAM_DIR) + "/template/Restaurant/Limone/Limone.quillora"));
        ASSERT_TRUE(doc.OnSaveDocument(written));
    }
    const std::string demo = ReadAll(written);
    // The member appears with backslash-escaped quotes because the viewport list is stored as a
    // string value inside the file.
    const std::string member = ", \\\"preview-width\\\": \\\"390px\\\"";
    const size_t at = demo.find(member);
    ASSERT_NE(at, std::string::npos) << "the demo site previews its phone viewport";
    // The second variant is the same file with exactly that one member cut out.
    const std::string without = demo.substr(0, at) + demo.substr(at + member.size());
    for (const auto& [name, text] : {std::pair{"with", demo}, std::pair{"without", without}}) {
        SCOPED_TRACE(name);
        const std::string original = scratch.Join(std::string(name) + ".quillora");
        const std::string saved = scratch.Join(std::string(name) + "-saved.quillora");
        WriteAll(original, text);
        CTesseraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(original));
        const VIEWPORTARRAY viewports = ParseViewports(doc.site.OwnValue("viewport"));
        ASSERT_EQ(viewports.size(), 1u);
        EXPECT_EQ(viewports[0].previewWidth, name == std::string("with") ? "390px" : "");
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        // Compared with == so that a failure reports the note below rather than printing two whole
        // site files.
        EXPECT_TRUE(ReadAll(saved) == text) << "the saved file differs from the one read";
    }
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
