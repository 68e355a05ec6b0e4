// Opens a site with a widget library and saves it again as the program's Save
// does, so that the file stores every property of every object: the full-property
// counterpart of a generated site that stores only what each object sets.
//
//   resave_site LIBRARY-DIR IN.quillora OUT.quillora
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/document/TesseraDoc.h"
#include "core/library/ConfigLoader.h"
#include "core/services/Paths.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: resave_site LIBRARY-DIR IN.quillora OUT.quillora\n", stderr);
        return 2;
    }
    SetProgramPath(argv[0]);
    ConfigLoader().LoadFrom(std::filesystem::absolute(argv[1]).lexically_normal().string());
    CTesseraDoc document;
    if (!document.OnOpenDocument(std::filesystem::absolute(argv[2]).string())) return 1;
    return document.OnSaveDocument(argv[3]) ? 0 : 1;
}
