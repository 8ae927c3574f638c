#include "fileio/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/casename.h"
#include "support/testsupport.h"

namespace plectora {
namespace {

namespace fs = std::filesystem;
using testsupport::failureof;
using testsupport::readtext;
using testsupport::ScratchFolder;
using testsupport::writetext;

// The full sequence of a successful save. Without the commit the target would stay as it was, so a
// test that needs the state in between uses AtomicFile directly.
void writefile(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    file.write(text.data(), text.size());
    file.commit();
}

// Uses lstat, so a link is reported as a link and not as its target. The record starts out zeroed,
// so a path that cannot be read gives mode 0.
mode_t modeof(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(AtomicFile, NewFileTakesTheUmask) {
    ScratchFolder folder;
    // The umask belongs to the whole process, so it is changed in a child and the other tests keep
    // theirs.
    const std::string result = testsupport::inchild([&] {
        ::umask(027);
        writefile(folder.path("new"), "abc");
        return std::to_string(modeof(folder.path("new")) & 0777) + " " +
               readtext(folder.path("new"));
    });
    // A file asked for with 0666 under umask 027 gets 0640. Both sides print the mode in decimal,
    // so the text compared is "416 abc".
    EXPECT_EQ(result, std::to_string(0640) + " abc");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"new"});
}

TEST(AtomicFile, ReplacedFileKeepsItsMode) {
    ScratchFolder folder;
    writetext(folder.path("old"), "old content");
    ::chmod(folder.path("old").c_str(), 0604);
    writefile(folder.path("old"), "new");
    EXPECT_EQ(readtext(folder.path("old")), "new");
    // 0604 is a mode that a usual umask would not produce, so it must have been taken over from
    // the old file. The wider mask also covers the set-id and sticky bits.
    EXPECT_EQ(modeof(folder.path("old")) & 07777, 0604u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old"});
}

TEST(AtomicFile, LinksAreFollowedAndKept) {
    ScratchFolder folder;
    fs::create_directory(folder.path("sub"));
    writetext(folder.path("real"), "old content");
    // A relative link is resolved from the folder that holds it, so chain leads to sub/link and
    // from there to sub/../real. Resolving "../real" from the scratch folder would miss the file.
    fs::create_symlink("../real", folder.path("sub/link"));
    fs::create_symlink("sub/link", folder.path("chain"));
    writefile(folder.path("chain"), "new");
    EXPECT_EQ(readtext(folder.path("real")), "new");
    EXPECT_TRUE(fs::is_symlink(folder.path("chain")));
    EXPECT_TRUE(fs::is_symlink(folder.path("sub/link")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"chain", "real", "sub"}));
}

TEST(AtomicFile, DanglingLinkGetsItsTargetMade) {
    ScratchFolder folder;
    // The target does not exist yet. The save must create it under the name the link gives and not
    // put a file in the place of the link.
    fs::create_symlink("made", folder.path("link"));
    writefile(folder.path("link"), "new");
    EXPECT_EQ(readtext(folder.path("made")), "new");
    EXPECT_TRUE(fs::is_symlink(folder.path("link")));
}

TEST(AtomicFile, PipeIsWrittenInPlace) {
    ScratchFolder folder;
    const std::string pipe = folder.path("pipe");
    const int reader = testsupport::fifowithreader(pipe);
    ASSERT_GE(reader, 0);
    writefile(pipe, "through");
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    ::close(reader);
    EXPECT_EQ(std::string(buffer), "through");
    EXPECT_TRUE(S_ISFIFO(modeof(pipe)));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pipe"});
}

TEST(AtomicFile, PipeWithoutReaderIsDeniedAtOnce) {
    ScratchFolder folder;
    const std::string pipe = folder.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing normally waits for a reader. The child with its limit keeps such
    // a wait from holding up the whole test run.
    const std::string message =
        testsupport::inchildwithin(10, [&] { return failureof([&] { writefile(pipe, "x"); }); });
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pipe"});
}

// A device keeps nothing of what it is given, or does something else with it: writing there,
// by its name or through a link, is refused, and it stays a device.
TEST(AtomicFile, DeviceIsRefused) {
    ScratchFolder folder;
    fs::create_symlink("/dev/null", folder.path("null.pat"));
    for (const std::string& device : {std::string("/dev/null"), folder.path("null.pat")})
        EXPECT_EQ(failureof([&] { writefile(device, "gone"); }), "File access denied") << device;
    EXPECT_TRUE(S_ISCHR(modeof("/dev/null")));
    EXPECT_TRUE(fs::is_symlink(folder.path("null.pat")));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"null.pat"});
}

TEST(AtomicFile, FolderThatTakesNoNewFileIsWrittenInPlace) {
    ScratchFolder folder;
    // The file is put in before the folder loses its write bit. Removing an entry needs that bit
    // too, so the folder gets it back at the end.
    fs::create_directory(folder.path("shut"));
    const std::string target = folder.path("shut/open");
    writetext(target, "old content");
    ::chmod(target.c_str(), 0666);
    ::chmod(folder.path("shut").c_str(), 0555);
    // Longer, then shorter than what is there: reserved, then cut at the end.
    for (const std::string content : {"new content, longer than the old", "new"}) {
        // The rights are given up in a child, because the parent still needs its own to restore
        // the folder. An empty result means that nothing was thrown.
        const std::string result = testsupport::inchild([&] {
            if (!testsupport::becomenobody()) return testsupport::unavailable;
            return failureof([&] { writefile(target, content); });
        });
        ASSERT_EQ(result, "");
        // In the second round the old text is the long one, so a missing cut would leave its tail
        // behind "new".
        EXPECT_EQ(readtext(target), content);
    }
    ::chmod(folder.path("shut").c_str(), 0755);
    EXPECT_EQ(modeof(target) & 07777, 0666u);
}

TEST(AtomicFile, NothingIsSeenBesideTheTargetWhileWriting) {
    ScratchFolder folder;
    writetext(folder.path("old"), "old content");
    AtomicFile file(folder.path("old"));
    file.write("new", 3);
    // While the writer is open the data has no name in the folder, and readers of the old name
    // still get the old content. Both change at the commit.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old"});
    EXPECT_EQ(readtext(folder.path("old")), "old content");
    file.commit();
    EXPECT_EQ(readtext(folder.path("old")), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old"});
}

// Another user's file that we may write, in a folder that we share with them: written in
// place, so it keeps its owner, group and mode, and its owner keeps access.
struct SharedMode {
    const char* name;
    mode_t mode;
};

class SharedFolder : public ::testing::TestWithParam<SharedMode> {};

TEST_P(SharedFolder, OthersWritableFileIsWrittenInPlace) {
    ScratchFolder folder;
    ::chmod(folder.path().c_str(), GetParam().mode);
    const std::string target = folder.path("theirs");
    writetext(target, "old content");
    ::chmod(target.c_str(), 0666);
    struct stat before {};
    ::stat(target.c_str(), &before);
    const std::string result = testsupport::inchild([&] {
        // The file was made by the parent as root, so it belongs to someone else once the child
        // has become nobody. Without root there is no second user to play.
        if (::geteuid() != 0 || !testsupport::becomenobody()) return testsupport::unavailable;
        return failureof([&] { writefile(target, "new"); });
    });
    if (result == testsupport::unavailable) GTEST_SKIP() << "needs root to act as another user";
    EXPECT_EQ(result, "");
    EXPECT_EQ(readtext(target), "new");
    struct stat after {};
    ::stat(target.c_str(), &after);
    // A replacement made by the child would belong to nobody, so an unchanged owner and group show
    // that the old file itself was written.
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"theirs"});
}

// With the sticky bit the kernel would refuse a rename over another user's file. Without it the
// rename would work, yet the file must still be written in place.
INSTANTIATE_TEST_SUITE_P(Modes, SharedFolder,
                         ::testing::Values(SharedMode{"sticky", 01777}, SharedMode{"plain", 0777}),
                         testsupport::CaseName());

// A link in a folder that we share with others, to a file of ours or to the folder it is in,
// followed as "nobody" only where the kernel would follow it under fs.protected_symlinks=1.
struct PlantedLink {
    const char* name;
    mode_t foldermode;
    uid_t linkowner;     // the folder belongs to root
    bool throughownlink; // reached through a link of ours in the same folder
    bool tofolder;       // the link leads to our folder, and the file is named through it
    bool followed;
};

// The child acts as nobodyuid, the folder belongs to rootuid, and daemonuid stands for a third
// user who owns neither.
constexpr uid_t rootuid = 0, daemonuid = 1, nobodyuid = 65534;

class LinkInSharedFolder : public ::testing::TestWithParam<PlantedLink> {};

TEST_P(LinkInSharedFolder, IsFollowedOnlyWhereTheKernelWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    const PlantedLink& c = GetParam();
    ScratchFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    fs::create_directory(folder.path("home"));
    fs::create_directory(folder.path("shared"));
    ::chmod(folder.path("shared").c_str(), c.foldermode);
    const std::string notes = folder.path("home/notes.txt");
    writetext(notes, "my notes");
    for (const std::string& mine : {folder.path("home"), notes})
        ASSERT_EQ(::chown(mine.c_str(), nobodyuid, nobodyuid), 0);
    const std::string planted = folder.path("shared/planted");
    fs::create_symlink(c.tofolder ? "../home" : "../home/notes.txt", planted);
    ASSERT_EQ(::lchown(planted.c_str(), c.linkowner, c.linkowner), 0);
    std::string written = planted;
    if (c.throughownlink) {
        written = folder.path("shared/mine");
        fs::create_symlink("planted", written);
        ASSERT_EQ(::lchown(written.c_str(), nobodyuid, nobodyuid), 0);
    }
    if (c.tofolder) written += "/notes.txt";
    const std::string result = testsupport::inchild([&] {
        if (!testsupport::becomenobody()) return testsupport::unavailable;
        return failureof([&] { writefile(written, "audio"); });
    });
    ASSERT_NE(result, testsupport::unavailable);
    EXPECT_EQ(result, c.followed ? "" : "File access denied");
    EXPECT_EQ(readtext(notes), c.followed ? "audio" : "my notes");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"home", "shared"}));
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LinkInSharedFolder,
    ::testing::Values(
        PlantedLink{"OthersInSticky", 01777, daemonuid, false, false, false},
        PlantedLink{"OthersBehindOwnLink", 01777, daemonuid, true, false, false},
        PlantedLink{"OwnInSticky", 01777, nobodyuid, false, false, true},
        PlantedLink{"FolderOwnersInSticky", 01777, rootuid, false, false, true},
        PlantedLink{"OthersInPlainShared", 0777, daemonuid, false, false, true},
        PlantedLink{"OthersInStickyNotShared", 01775, daemonuid, false, false, true},
        PlantedLink{"OthersToFolderInSticky", 01777, daemonuid, false, true, false},
        PlantedLink{"OthersToFolderBehindOwnLink", 01777, daemonuid, true, true, false},
        PlantedLink{"OwnToFolderInSticky", 01777, nobodyuid, false, true, true},
        PlantedLink{"FolderOwnersToFolderInSticky", 01777, rootuid, false, true, true},
        PlantedLink{"OthersToFolderInPlainShared", 0777, daemonuid, false, true, true}),
    testsupport::CaseName());

TEST(AtomicFile, UncommittedFileLeavesNoTrace) {
    ScratchFolder folder;
    writetext(folder.path("old"), "old content");
    {
        // The inner block ends both writers without a commit before the folder is looked at. One
        // has an old file to leave alone, the other has a name that must not appear.
        AtomicFile old(folder.path("old"));
        old.write("new", 3);
        AtomicFile fresh(folder.path("fresh"));
        fresh.write("new", 3);
    }
    EXPECT_EQ(readtext(folder.path("old")), "old content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old"});
}

// A commit that fails after the temporary file was given its name (here the rename, the
// target having become a folder) removes it at once, not when the writer goes.
TEST(AtomicFile, FailedCommitLeavesNoTraceWhileTheWriterLives) {
    ScratchFolder folder;
    // The target is still missing when the writer is opened, so opening succeeds and the trouble
    // starts at the commit.
    AtomicFile file(folder.path("target"));
    file.write("new", 3);
    fs::create_directory(folder.path("target"));
    writetext(folder.path("target/inside"), "x");
    EXPECT_THROW(file.commit(), FileError);
    // The writer is still in scope here, so its destructor cannot have done the cleaning up.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"target"});
}

// A path to save to, the number of bytes and the message expected.
struct OpenFailure {
    const char* name;
    std::string path; // relative to the scratch folder unless absolute
    std::size_t size;
    const char* message;
};

void PrintTo(const OpenFailure& c, std::ostream* out) {
    *out << c.name;
}

class AtomicFileFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(AtomicFileFailure, ReportsTheCause) {
    ScratchFolder folder;
    // Serves the case that uses a regular file as if it were a folder.
    writetext(folder.path("plain"), "x");
    const OpenFailure& c = GetParam();
    // Absolute paths are taken as they are. The path must not be empty, because its first
    // character is read.
    const std::string path = c.path.front() == '/' ? c.path : folder.path(c.path);
    const std::string data(c.size, 'n');
    EXPECT_EQ(failureof([&] { writefile(path, data); }), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, AtomicFileFailure,
    ::testing::Values(OpenFailure{"device", "/dev/full", 3, "File access denied"},
                      OpenFailure{"folder", "/tmp", 3, "File access denied"},
                      OpenFailure{"missing_folder", "none/x", 3, "Invalid filename"},
                      OpenFailure{"file_as_folder", "plain/x", 3, "Invalid filename"}),
    testsupport::CaseName());

// A failure that must leave the old file as it was and no temporary file beside it. Each
// restriction runs in a child process, which may drop its rights or mount over the folder.
// The new content is longer than the old, so that writing it in place would need more room.
constexpr std::size_t contentsize = 40 * 1024;

// A way to make the save fail, with the function that undoes it and the message expected. The
// functions run in the child.
struct Restriction {
    const char* name;
    // Puts the old file into folder and forbids writing it; false when that cannot be done.
    bool (*apply)(const std::string& folder, const std::string& old);
    // Lifts what apply did to the file itself.
    void (*lift)(const std::string& old);
    const char* message;
};

// For restrictions that need no undoing: dropped rights and private mounts end with the child.
void nothing(const std::string&) {}

bool makeimmutable(const std::string&, const std::string& old) {
    return testsupport::setimmutable(old, true);
}

// The flag belongs to the file and would outlast the child. An immutable file cannot be deleted,
// so the scratch folder could not be emptied.
void makemutable(const std::string& old) {
    testsupport::setimmutable(old, false);
}

// The mode is changed first, since after becoming nobody the process may no longer change a file
// it does not own.
bool protectfromnobody(const std::string&, const std::string& old) {
    return ::chmod(old.c_str(), 0444) == 0 && testsupport::becomenobody();
}

// The folder is bound onto itself first, because a plain bind ignores the read-only flag. The
// remount then sets it for this mount alone. The private mounts come before both so that the
// change stays within the child.
bool mountreadonly(const std::string& folder, const std::string&) {
    return testsupport::privatemounts() &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

// A fresh file system on folder, holding the old content.
bool mountdisk(const std::string& folder, const std::string& old, const char* options) {
    // Private mounts come first, or the new file system would appear for the rest of the machine
    // too.
    if (!testsupport::privatemounts() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) != 0)
        return false;
    // The mount hides the file that the test wrote earlier, so the old content is written again on
    // the new disk.
    writetext(old, std::string(contentsize, 'o'));
    return true;
}

// Room for the old content but not for the new one beside it.
bool mountsmalldisk(const std::string& folder, const std::string& old) {
    // The old 40 KiB fit into 64 KiB and leave at most 24. The new content is 80 KiB, too much for
    // the space beside the old file and for the whole disk.
    return mountdisk(folder, old, "size=64k,mode=0777");
}

// Space enough, but no inode for another file.
bool mountfullinodes(const std::string& folder, const std::string& old) {
    // The root folder of the file system takes one inode and the old file the other.
    return mountdisk(folder, old, "nr_inodes=2,mode=0777");
}

// A folder that takes no new file, holding a file we may write, on a disk with no room for
// the longer new content.
bool mountsmalldiskshut(const std::string& folder, const std::string& old) {
    // The order matters: mounting and both mode changes need the rights that becomenobody gives
    // up, so it comes last.
    return mountsmalldisk(folder, old) && ::chmod(old.c_str(), 0666) == 0 &&
           ::chmod(folder.c_str(), 0555) == 0 && testsupport::becomenobody();
}

void PrintTo(const Restriction& r, std::ostream* out) {
    *out << r.name;
}

class KeepsOldFile : public ::testing::TestWithParam<Restriction> {};

TEST_P(KeepsOldFile, WhenWritingFails) {
    ScratchFolder folder;
    const std::string box = folder.path();
    const std::string old = folder.path("old");
    writetext(old, std::string(contentsize, 'o'));
    const Restriction& r = GetParam();
    // The mounts exist in the child alone, so the old file and the folder must be examined there.
    // The findings are packed into one string, since failed expectations in a child would not
    // reach the parent.
    const std::string result = testsupport::inchild([&] {
        if (!r.apply(box, old)) return testsupport::unavailable;
        const std::string message =
            failureof([&] { writefile(old, std::string(2 * contentsize, 'n')); });
        // Lifted before the checks and whether or not the save failed, so that the file can be
        // removed later.
        r.lift(old);
        const bool kept = readtext(old) == std::string(contentsize, 'o');
        const bool alone = folder.names() == std::vector<std::string>{"old"};
        return message + (kept ? "; old kept" : "; old damaged") +
               (alone ? "; nothing left" : "; files left");
    });
    // The kernel or missing rights may not allow a restriction. That case is then skipped and not
    // counted as a failure.
    if (result == testsupport::unavailable) GTEST_SKIP() << "needs root for " << r.name;
    EXPECT_EQ(result, std::string(r.message) + "; old kept; nothing left");
}

// Missing rights and read-only mounts are reported as denied access. A lack of inodes counts as a
// full disk, just like a lack of space. In the last case the file is written in place, so the
// missing room must be noticed before the old content is touched.
INSTANTIATE_TEST_SUITE_P(
    Restrictions, KeepsOldFile,
    ::testing::Values(
        Restriction{"immutable_file", makeimmutable, makemutable, "File access denied"},
        Restriction{"write_protected_file", protectfromnobody, nothing, "File access denied"},
        Restriction{"read_only_mount", mountreadonly, nothing, "File access denied"},
        Restriction{"full_disk", mountsmalldisk, nothing, "Disk full"},
        Restriction{"no_free_inode", mountfullinodes, nothing, "Disk full"},
        Restriction{"full_disk_in_place", mountsmalldiskshut, nothing, "Disk full"}),
    testsupport::CaseName());

} // namespace
} // namespace plectora
