// Installation and the Debian package, built from this build tree into temporary
// directories: nothing here needs root or touches the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ProgramVersion.h"
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// Executables of the build's program folder that are meant to be installed; any other executable
// file there counts as a built helper.
const char* const kPrograms[] = {"quillora", "quillora-cli", "countling"};

// Wraps a path in single quotes so the shell commands built below keep a path with blanks as one
// word.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// True when the shell finds the command on PATH; output is discarded and only the exit code
// counts.
bool HasTool(const std::string& name) { return RunProcess("command -v " + name + " >/dev/null 2>&1").exitCode == 0; }

bool IsProgram(const std::string& name) {
    for (const char* program : kPrograms)
        if (name == program) return true;
    return false;
}

// Built executables that are not programs: tests, benchmarks and replays.
bool IsBuiltHelper(const fs::directory_entry& entry) {
    // Named programs and entries that are not regular files, such as folders, are never helpers,
    // so they are expected in the installation.
    if (IsProgram(entry.path().filename().string()) || !entry.is_regular_file()) return false;
    return (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// One installation into a temporary DESTDIR, shared by the tests below.
class InstallTest : public ::testing::Test {
protected:
    // Installs once for the whole suite; DESTDIR makes the /usr prefix land under the temporary
    // folder. The result is only stored here and checked in SetUp, so each test fails with the
    // install output rather than the suite stopping without it.
    static void SetUpTestSuite() {
        // Held as a static pointer so the one installation outlives every test; TearDownTestSuite
        // removes it.
        scratch_ = new TemporaryDirectory("quillora-package");
        install_ = RunProcess("DESTDIR=" + Quoted(scratch_->Path()) + " " + Quoted(CMAKE_COMMAND_PATH) +
                              " --install " + Quoted(QUILLORA_BUILD_DIR) + " --prefix /usr --strip 2>&1");
    }
    static void TearDownTestSuite() { delete scratch_; }

    void SetUp() override { ASSERT_EQ(install_.exitCode, 0) << install_.output; }

    static fs::path Usr() { return scratch_->Path() / "usr"; }
    static fs::path ProgramDirectory() { return Usr() / "lib/quillora"; }

    static TemporaryDirectory* scratch_;
    static ProcessResult install_;
};

TemporaryDirectory* InstallTest::scratch_ = nullptr;
ProcessResult InstallTest::install_;

TEST_F(InstallTest, TheProgramDirectoryIsLaidOutAsInTheBuildTree) {
    // Each entry of the build's program folder must be installed unless it is an executable
    // helper, which must be left out.
    for (const auto& entry : fs::directory_iterator(QUILLORA_PROGRAM_DIR)) {
        const std::string name = entry.path().filename().string();
        if (IsBuiltHelper(entry)) EXPECT_FALSE(fs::exists(ProgramDirectory() / name)) << name << " is installed";
        else EXPECT_TRUE(fs::exists(ProgramDirectory() / name)) << name << " is missing";
    }
    EXPECT_TRUE(fs::is_regular_file(ProgramDirectory() / "ckeditor/ckeditor.js"));
    EXPECT_TRUE(fs::is_regular_file(ProgramDirectory() / "thirdparty/font-awesome/css/font-awesome.css"));
    for (const char* command : {"quillora", "quillora-cli"}) {
        // The commands in bin are relative links into the program folder; fs::exists follows the
        // link, so the next line also checks that the link's target was installed.
        EXPECT_EQ(fs::read_symlink(Usr() / "bin" / command), fs::path("../lib/quillora") / command);
        EXPECT_TRUE(fs::exists(Usr() / "bin" / command));
    }
}

TEST_F(InstallTest, TheInstalledCliExportsADemoSite) {
    const fs::path site = ProgramDirectory() / "template/Restaurant/Limone/Limone.quillora";
    const fs::path out = scratch_->Path() / "export";
    // Runs the installed command-line program, not the build tree's, so the export can only use
    // installed files.
    const ProcessResult exported =
        RunProcess(Quoted(Usr() / "bin/quillora-cli") + " export " + Quoted(site) + " " + Quoted(out) + " 2>&1");
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    // The demo sites export optimized: the library's files come under names that
    // carry a hash of their content, found and copied from the installed program.
    const std::string index = ReadWholeFile(out / "index.htm");
    // The script's name after "bootstrap.min." carries a content hash, so it is read from the src
    // attribute: from just after the opening quote to the next quote. The test then checks that
    // this file was written.
    const std::string::size_type script = index.find("src=\"bootstrap/js/bootstrap.min.");
    ASSERT_NE(script, std::string::npos);
    const std::string::size_type start = index.find('"', script) + 1;
    const std::string copied = index.substr(start, index.find('"', start) - start);
    EXPECT_TRUE(fs::is_regular_file(out / copied)) << copied;
    EXPECT_TRUE(fs::is_regular_file(out / "menu.htm"));
    EXPECT_FALSE(fs::is_empty(out / "files"));
}

TEST_F(InstallTest, TheDesktopKnowsTheProgramItsIconAndItsFileType) {
    const fs::path share = Usr() / "share";
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/quillora.svg"));
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps/quillora.png")) << size;
    const fs::path desktop = share / "applications/app.quillora.Quillora.desktop";
    const fs::path metainfo = share / "metainfo/app.quillora.Quillora.metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(share / "mime/packages/quillora.xml"));
    // Validation needs the desktop tools; without them the test is skipped, after the plain file
    // checks above have already run.
    if (!HasTool("desktop-file-validate") || !HasTool("appstreamcli") || !HasTool("update-mime-database") ||
        !HasTool("update-desktop-database"))
        GTEST_SKIP() << "desktop-file-utils, appstream or shared-mime-info is not installed";
    const ProcessResult desktopCheck = RunProcess("desktop-file-validate " + Quoted(desktop) + " 2>&1");
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.output;
    // Requiring empty output also rejects messages that come with a zero exit code.
    EXPECT_EQ(desktopCheck.output, "");
    const ProcessResult metainfoCheck = RunProcess("appstreamcli validate --no-net " + Quoted(metainfo) + " 2>&1");
    EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.output;
    // The type databases built from the installed files alone map the extension to
    // the type and the type to the program.
    ASSERT_EQ(RunProcess("update-mime-database " + Quoted(share / "mime") + " 2>&1").exitCode, 0);
    // The databases are built only inside the temporary share folder, so finding the mapping shows
    // that the installed files alone declare it.
    EXPECT_NE(ReadWholeFile(share / "mime/globs2").find("application/x-quillora:*.quillora"), std::string::npos);
    ASSERT_EQ(RunProcess("update-desktop-database " + Quoted(share / "applications") + " 2>&1").exitCode, 0);
    EXPECT_NE(ReadWholeFile(share / "applications/mimeinfo.cache").find(
                  "application/x-quillora=app.quillora.Quillora.desktop;"),
              std::string::npos);
}

// The package built by CPack from the build tree, read with dpkg-deb.
class PackageTest : public ::testing::Test {
protected:
    // CPack reads the build tree's config and writes into the temporary folder. If several ".deb"
    // files are found there, the last one seen is kept; an empty path means none was made.
    static void SetUpTestSuite() {
        scratch_ = new TemporaryDirectory("quillora-package");
        build_ = RunProcess("cd " + Quoted(scratch_->Path()) + " && " + Quoted(CPACK_COMMAND_PATH) + " --config " +
                            Quoted(fs::path(QUILLORA_BUILD_DIR) / "CPackConfig.cmake") + " -B " +
                            Quoted(scratch_->Path()) + " 2>&1");
        for (const auto& entry : fs::directory_iterator(scratch_->Path()))
            if (entry.path().extension() == ".deb") package_ = entry.path();
    }
    static void TearDownTestSuite() { delete scratch_; }

    void SetUp() override {
        ASSERT_EQ(build_.exitCode, 0) << build_.output;
        // Without a package every test in the suite fails here, showing the CPack output.
        ASSERT_FALSE(package_.empty()) << build_.output;
    }

    // Returns dpkg-deb's raw output with its trailing newline, which is why the field values are
    // compared with a "\n".
    static std::string Field(const std::string& name) {
        return RunProcess("dpkg-deb --field " + Quoted(package_) + " " + name).output;
    }

    static TemporaryDirectory* scratch_;
    static ProcessResult build_;
    static fs::path package_;
};

TemporaryDirectory* PackageTest::scratch_ = nullptr;
ProcessResult PackageTest::build_;
fs::path PackageTest::package_;

TEST_F(PackageTest, HoldsTheProgramsTheLibraryAndTheDesktopFilesButNoTests) {
    std::string architecture = RunProcess("dpkg --print-architecture").output;
    // Keeps only the first line, dropping the newline that dpkg prints.
    architecture = architecture.substr(0, architecture.find('\n'));
    // The file name must read name, version and architecture joined by underscores, ending in
    // ".deb".
    EXPECT_EQ(package_.filename().string(), std::string("quillora_") + QUILLORA_VERSION_TEXT + "_" + architecture + ".deb");
    const ProcessResult listing = RunProcess("dpkg-deb --contents " + Quoted(package_));
    ASSERT_EQ(listing.exitCode, 0);
    std::set<std::string> paths;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        // Listing lines end with the path as "./usr/...". at + 2 skips the blank and the dot to
        // keep the leading "/", and " -> " cuts off a link's target. Folders keep their trailing
        // "/", which is why the folders expected below end with one.
        const size_t at = line.find(" ./");
        if (at == std::string::npos) continue;
        std::string path = line.substr(at + 2);
        path = path.substr(0, path.find(" -> "));
        paths.insert(path);
        // Test, benchmark and fuzzing executables are recognized by these parts of their names,
        // and no packaged path may contain one.
        for (const char* helper : {"_test", "bench_", "fuzz_", "_tests"})
            EXPECT_EQ(path.find(helper), std::string::npos) << path;
    }
    for (const char* expected :
         {"/usr/lib/quillora/quillora", "/usr/lib/quillora/quillora-cli", "/usr/lib/quillora/countling",
          "/usr/lib/quillora/config.json", "/usr/lib/quillora/widgets/", "/usr/lib/quillora/template/",
          "/usr/lib/quillora/bootstrap/js/jquery-1.10.2.min.js", "/usr/lib/quillora/ckeditor/ckeditor.js",
          "/usr/lib/quillora/pageselector/iconpicker/iconpicker.htm", "/usr/bin/quillora", "/usr/bin/quillora-cli",
          "/usr/share/applications/app.quillora.Quillora.desktop", "/usr/share/mime/packages/quillora.xml",
          "/usr/share/metainfo/app.quillora.Quillora.metainfo.xml",
          "/usr/share/icons/hicolor/scalable/apps/quillora.svg",
          "/usr/share/icons/hicolor/48x48/apps/quillora.png"})
        EXPECT_TRUE(paths.count(expected)) << expected;
}

TEST_F(PackageTest, ControlFieldsComeFromTheProjectAndTheBinaries) {
    EXPECT_EQ(Field("Package"), "quillora\n");
    EXPECT_EQ(Field("Version"), std::string(QUILLORA_VERSION_TEXT) + "\n");
    const std::string depends = Field("Depends");
    // Only checks that each library name appears somewhere in Depends, so version constraints and
    // extra entries pass.
    for (const char* library : {"libqt6webenginewidgets6", "libqt6webenginecore6-bin", "libcurl4", "libjsoncpp",
                                "libc6", "libvips42"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
}

// The maintainer scripts, with Countling replaced by a recorder of its arguments.
TEST_F(PackageTest, CountlingRunsAtInstallationAndRemovalButNotOnUpgrades) {
    const fs::path control = scratch_->Path() / "control";
    ASSERT_EQ(RunProcess("dpkg-deb --control " + Quoted(package_) + " " + Quoted(control)).exitCode, 0);
    const fs::path recorder = scratch_->Path() / "countling";
    const fs::path calls = scratch_->Path() / "calls";
    // The recorder appends its arguments as one line to the calls file and exits with 3.
    std::ofstream(recorder) << "#!/bin/sh\necho \"$@\" >> " << Quoted(calls) << "\nexit 3\n";
    fs::permissions(recorder, fs::perms::owner_all);
    for (const char* script : {"postinst", "prerm"}) {
        // Both scripts must have mode 0755.
        ASSERT_TRUE(fs::status(control / script).permissions() == (fs::perms::owner_all | fs::perms::group_read |
                                                                    fs::perms::group_exec | fs::perms::others_read |
                                                                    fs::perms::others_exec))
            << script;
        std::string text = ReadWholeFile(control / script);
        const std::string installed = "/usr/lib/quillora/countling";
        ASSERT_NE(text.find(installed), std::string::npos) << text;
        // Only the first mention of the installed path is replaced by the recorder. The edited
        // copy is written to the scratch folder, beside the recorder.
        text.replace(text.find(installed), installed.size(), recorder.string());
        std::ofstream(scratch_->Path() / script) << text;
    }
    struct SCRIPTCASE {
        const char* commandLine;
        const char* recorded;
    };
    // A fresh install runs postinst configure with no previous version or an empty one, and
    // records "install". configure with a version, or abort-upgrade, records nothing, and only
    // prerm remove records "uninstall". Every case must exit 0 even though the recorder exits with
    // 3, so the scripts must not fail when their helper does.
    const SCRIPTCASE cases[] = {
        {"postinst configure", "install\n"},
        {"postinst configure ''", "install\n"},
        {"postinst configure 1.0", ""},
        {"postinst abort-upgrade 1.0", ""},
        {"prerm remove", "uninstall\n"},
        {"prerm upgrade 1.2", ""},
        {"prerm deconfigure in-favour other 1.0", ""},
    };
    for (const SCRIPTCASE& entry : cases) {
        // Cleared before each case so the file holds only that case's calls.
        fs::remove(calls);
        // The copies are run through sh because they were written without execute permission.
        const ProcessResult run = RunProcess("cd " + Quoted(scratch_->Path()) + " && sh ./" + entry.commandLine + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << entry.commandLine << ": " << run.output;
        EXPECT_EQ(ReadWholeFile(calls), entry.recorded) << entry.commandLine;
    }
}

}  // namespace
