// quillora-cli: the headless companion of Quillora for scripts and build pipelines.
#include <cstdio>
#include <string>

#include "ProgramVersion.h"
#include "cli/Commands.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

const char* kUsage =
    "Usage: quillora-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  export SITE.quillora OUTDIR\n"
    "        Export every page of the site into OUTDIR (created when missing), as the\n"
    "        program's Export Site does: one <page>.htm per page, the files the pages\n"
    "        refer to, the widget library files and the site's \"files\" folder.\n"
    "        OUTDIR must be empty unless --force is given; nothing in it is deleted.\n"
    "  sitemap SITE.quillora OUT.xml\n"
    "        Write the sitemap of the site's pages, built on the site's domain.\n"
    "  render SITE.quillora [--page NAME] [--design]\n"
    "        Write one page document to standard output: the page named NAME (the\n"
    "        first page without --page), in the export form, or in the design form\n"
    "        that the design view loads with --design.\n"
    "  arrange SITE.quillora --viewport NAME [--page NAME] -o OUT.quillora\n"
    "        Arrange the pages (only the page NAME with --page) for the viewport\n"
    "        NAME as the program's \"Arrange for This Viewport\" does: one column in\n"
    "        the reading order of the base layout; write the site to OUT.quillora.\n"
    "  catalogue widgets|templates OUT.htm\n"
    "        Write the catalogue page of the widgets or of the demo sites, as the\n"
    "        program shows it, with file addresses into the library used.\n"
    "  serve SITE.quillora [--port N] [--host ADDRESS]\n"
    "        Serve the export form of the site over HTTP (on 127.0.0.1 and a free\n"
    "        port unless given) until stopped, and reload the browsers that show it\n"
    "        whenever the site file changes on disk. An ADDRESS other than this\n"
    "        machine's own puts a random token into the address it prints; requests\n"
    "        without it are refused.\n"
    "  --help       show this text\n"
    "  --version    show the program version\n"
    "\n"
    "Options:\n"
    "  --library DIR   use the widget library in DIR instead of the one beside the program\n"
    "  --force         (export) export into a directory that is not empty\n"
    "  --page NAME     (render, arrange) the page to render or arrange\n"
    "  --viewport NAME (arrange) the viewport to arrange for\n"
    "  -o FILE         (arrange) the site file to write\n"
    "  --design        (render) the design form instead of the export form\n"
    "  --port N        (serve) the port to listen on\n"
    "  --host ADDRESS  (serve) the address to listen on (127.0.0.1 unless given)\n"
    "\n"
    "Messages go to standard error; what an export leaves out (folders, devices,\n"
    "files outside the site's folder and the program's, links out of the site's\n"
    "folder, link addresses that are not web, mail, telephone or relative ones) is\n"
    "noted in the diagnostic log, quillora.log below\n"
    "$XDG_DATA_HOME/Quillora/log. The exit status is 0 on success, 1 when the\n"
    "command failed and 2 when it was called wrongly.\n";

struct Command {
    const char* name;
    int (*run)(const CliArguments&);
};

const Command kCommands[] = {
    {"export", RunExport},
    {"sitemap", RunSitemap},
    {"render", RunRender},
    {"catalogue", RunCatalogue},
    {"arrange", RunArrange},
    {"serve", RunServe},
};

}  // namespace

int main(int argc, char** argv) {
    SetProgramPath(argv[0]);
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("quillora-cli %s\n", QUILLORA_VERSION_TEXT);
        return 0;
    }
    for (const Command& entry : kCommands) {
        if (command != entry.name) continue;
        OpenLog();
        CliArguments arguments;
        std::string error;
        if (!ParseCliArguments(argc, argv, 2, arguments, error)) {
            ReportError(error + " (see --help)");
            return 2;
        }
        return entry.run(arguments);
    }
    std::fprintf(stderr, "quillora-cli: unknown command \"%s\" (see --help)\n", command.c_str());
    return 2;
}
