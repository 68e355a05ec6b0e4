#pragma once
#include <string>
#include <utility>

class CConfigLoader;

// What generating a page takes from outside its site. Whoever asks for a page
// hands it down; nothing below looks these up on its own, so pages can be
// generated for any document and viewport, on any thread.
struct RenderContext {
    RenderContext(CConfigLoader& library, int viewport = 0, std::string documentDirectory = {})
        : library(library), viewport(viewport), documentDirectory(std::move(documentDirectory)) {}

    // The widget library: which types are widgets, their templates, and the
    // folder the files they name lie in.
    CConfigLoader& library;
    // The viewport the design form shows (0: the base layout). The export form
    // reads the base layout whatever this says; its "@media" blocks show the rest.
    int viewport;
    // The folder the design form's <base> points to (the folder of the site file,
    // or of the template it came from); empty: the design form has no <base>.
    std::string documentDirectory;
};
