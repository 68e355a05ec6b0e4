/*
 * Turns the arguments after the subcommand into a CliArguments: each known option either sets a
 * flag or takes the next argument as its value, and anything else becomes a positional argument in
 * the order given. Parsing stops at the first unknown option, or at a value-taking option with
 * nothing after it, and leaves a message in `error` for the caller.
 */
#include "cli/CliArguments.h"

#include <cstdio>

bool ParseCliArguments(int argc, char** argv, int first, CliArguments& arguments, std::string& error) {
    for (int i = first; i < argc; ++i) {
        const std::string argument = argv[i];
        // Points at the field a value-taking option fills. It stays null for flags and
        // positionals, so only those options consume the following argument.
        std::string* value = nullptr;
        if (argument == "--library") value = &arguments.library;
        else if (argument == "--page") value = &arguments.page;
        else if (argument == "--viewport") value = &arguments.viewport;
        else if (argument == "-o") value = &arguments.output;
        else if (argument == "--port") value = &arguments.port;
        else if (argument == "--host") value = &arguments.host;
        else if (argument == "--design") arguments.design = true;
        else if (argument == "--force") arguments.force = true;
        else if (argument == "--dry-run") arguments.dryRun = true;
        else if (argument == "--verify") arguments.verify = true;
        else if (argument == "--delete") arguments.deleteRemote = true;
        else if (argument == "--allow-unencrypted") arguments.allowUnencrypted = true;
        else if (argument == "--max-deletes") value = &arguments.maxDeletes;
        else if (argument == "--jobs") value = &arguments.jobs;
        else if (argument == "--identity") value = &arguments.identity;
        else if (argument == "--accept-host-key") value = &arguments.acceptHostKey;
        else if (argument == "--endpoint") value = &arguments.endpoint;
        else if (argument == "--region") value = &arguments.region;
        else if (argument == "--ca-file") value = &arguments.caFile;
        else if (argument.size() > 1 && argument[0] == '-') {
            // Reached only for text longer than one character that starts with '-'; a lone "-" is
            // kept as a positional argument.
            error = "unknown option \"" + argument + "\"";
            return false;
        } else arguments.positional.push_back(argument);
        // The value is taken verbatim and a repeated option overwrites the earlier one: "--page
        // --design" sets page to the text "--design", and the design flag stays false.
        if (value) {
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            *value = argv[++i];
        }
    }
    return true;
}

void ReportError(const std::string& message) { std::fprintf(stderr, "quillora-cli: %s\n", message.c_str()); }
