// quillora-cli: the headless companion of Quillora for scripts and build pipelines.
#include <cstdio>
#include <string>

#include "ProgramVersion.h"
#include "cli/Commands.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"

namespace {

// The usage text goes to stderr with exit status 2 when no command is given, and to stdout with
// status 0 for --help or -h.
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
    "  publish SITE.quillora TARGET [--dry-run] [--delete] [--max-deletes N] [--force]\n"
    "          [--identity FILE] [--accept-host-key SHA256:...] [--endpoint URL --region NAME]\n"
    "          [--jobs N] [--ca-file FILE] [--allow-unencrypted] [--verify]\n"
    "        Export the site and send what changed since the last publish to TARGET:\n"
    "        sftp://user@host[:port]/path, ftps://user@host[:port]/path,\n"
    "        ftp://... (with --allow-unencrypted) or s3://bucket[/prefix]. Prints one\n"
    "        line per file sent or deleted and a summary. Files an earlier publish\n"
    "        wrote that the site no longer has are deleted only with --delete, at\n"
    "        most --max-deletes (100) unless --force; files this program did not\n"
    "        publish are never touched. Secrets come from the environment:\n"
    "        QUILLORA_PUBLISH_PASSWORD (SFTP, FTP, or the identity file's passphrase),\n"
    "        AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY (S3). An SFTP host key that\n"
    "        ~/.ssh/known_hosts does not list is refused with its fingerprint;\n"
    "        --accept-host-key with that fingerprint accepts and stores it. A key\n"
    "        that differs from the stored one is always refused. --jobs (4) sets how\n"
    "        many files are sent at once; --ca-file trusts the certificates in FILE\n"
    "        for FTPS and https endpoints. --verify sends nothing: it reads every\n"
    "        file the server's manifest lists back and reports each one that is\n"
    "        missing or differs in size or content (exit status 1 when one does).\n"
    "  serve SITE.quillora [--port N] [--host ADDRESS]\n"
    "        Serve the export form of the site over HTTP (on 127.0.0.1 and a free\n"
    "        port unless given) until stopped, and reload the browsers that show it\n"
    "        whenever the site file changes on disk. An ADDRESS other than this\n"
    "        machine's own puts a random token into the address it prints; requests\n"
    "        without it are refused. A site whose \"optimize output\" is \"yes\" is\n"
    "        served optimized, as it exports.\n"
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

// One entry per subcommand: the name that must match argv[1] exactly, and the function whose
// result becomes the exit status.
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
    {"publish", RunPublish},
    {"serve", RunServe},
};

}  // namespace

// The program's path is recorded first, so that later lookups relative to the program's location
// can use it.
int main(int argc, char** argv) {
    SetProgramPath(argv[0]);
    // With only the program name there is no command, which counts as wrong usage.
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    // --help, -h and --version are recognised only as the first argument. After a command they
    // reach ParseCliArguments and fail as unknown options, so "export --help" exits with status 2.
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("quillora-cli %s\n", QUILLORA_VERSION_TEXT);
        return 0;
    }
    // Commands are matched by a linear scan of the table, comparing exact names.
    for (const Command& entry : kCommands) {
        if (command != entry.name) continue;
        // The log is opened only for a recognised command, so help, version and unknown commands
        // leave no log entry.
        OpenLog();
        CliArguments arguments;
        std::string error;
        // Parsing starts at index 2, after the program name and the command. Any parse error is
        // reported as wrong usage with a pointer to --help.
        if (!ParseCliArguments(argc, argv, 2, arguments, error)) {
            ReportError(error + " (see --help)");
            return 2;
        }
        // The command's own exit status is returned unchanged: 0, 1 or 2.
        return entry.run(arguments);
    }
    // No table entry matched. This message is written directly rather than through ReportError,
    // but with the same prefix.
    std::fprintf(stderr, "quillora-cli: unknown command \"%s\" (see --help)\n", command.c_str());
    return 2;
}
