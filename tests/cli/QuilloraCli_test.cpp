/*
 * Runs the built quillora-cli as a child process and checks its exit code and printed text for
 * --help, --version and an unknown command.
 */
#include <gtest/gtest.h>

#include "ProgramVersion.h"
#include "tests/support/RunProcess.h"

TEST(QuilloraCli, HelpAndVersion) {
    ProcessResult help = RunProcess(ProgramPath("quillora-cli") + " --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Usage: quillora-cli"), std::string::npos);

    ProcessResult version = RunProcess(ProgramPath("quillora-cli") + " --version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole output must match exactly, so one trailing newline is expected and nothing else
    // may be printed.
    EXPECT_EQ(version.output, "quillora-cli " QUILLORA_VERSION_TEXT "\n");
}

TEST(QuilloraCli, UnknownCommandFailsWithAMessage) {
    // The 2>&1 folds the error stream into the captured output, so the message is found whichever
    // stream the program writes it to.
    ProcessResult result = RunProcess(ProgramPath("quillora-cli") + " frobnicate 2>&1");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("unknown command"), std::string::npos);
}
