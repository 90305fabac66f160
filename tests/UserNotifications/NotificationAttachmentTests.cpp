/*
 * Checks how a media file becomes a notification attachment: the type comes from the file
 * extension, the first bytes must agree with that type, the size must keep to a limit, and the
 * file then leaves its folder for the data store. Test files are short signatures stretched to the
 * wanted size, so even the 50 MB cases write few real bytes. The fixture owns a source folder and
 * a store folder and points the static data store setting at the second. Refusals are told apart
 * by the code of the error thrown.
 */
#include "Platform/Foundation/Runtime/Error.h"
#include "Platform/Testing/ProcessHooks.h"
#include "Platform/Testing/TemporaryDirectory.h"
#include "Platform/UserNotifications/NotificationAttachment.h"
#include "Platform/UserNotifications/UserNotificationsError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace UserNotifications;

namespace {

// The first bytes of a file of each supported type (at least NotificationAttachmentType::signatureLength).
std::string signature(std::string_view fileExtension)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes. As a plain C string the PNG sample would end at its first
    // zero, 8 bytes long instead of 12.
    if (fileExtension == "png")
        return "\x89PNG\r\n\x1a\n\0\0\0\x0d"s;
    if (fileExtension == "jpg" || fileExtension == "jpeg")
        return "\xff\xd8\xff\xe0\0\x10JFIF\0\x01"s;
    if (fileExtension == "gif")
        return "GIF89a\x01\0\x01\0\0\0"s;
    // The literal is in two parts because a hex escape takes in every hex digit after it: joined,
    // \x20 and the A of AIFF would be read as \x20A. The ftyp and AVI samples are split for the
    // same reason; WAVE needs no split, as W is no hex digit.
    if (fileExtension == "aif" || fileExtension == "aiff")
        return "FORM\0\0\0\x20"
               "AIFF"s;
    if (fileExtension == "wav")
        return "RIFF\0\0\0\x20WAVE"s;
    if (fileExtension == "mp3")
        return "ID3\x04\0\0\0\0\0\0\0\0"s;
    // Both extensions share one sample, so the contents alone can't tell M4A from MP4.
    if (fileExtension == "m4a" || fileExtension == "mp4")
        return "\0\0\0\x18"
               "ftypmp42"s;
    if (fileExtension == "mpg" || fileExtension == "mpeg")
        return "\0\0\x01\xba\x44\0\x04\0\x04\x01\0\0"s;
    if (fileExtension == "avi")
        return "RIFF\0\0\0\x20"
               "AVI "s;
    // Any other extension gets this text. At 21 bytes it is longer than the 12-byte samples, so it
    // is refused for what it says and not for being short.
    return "plain text, not media";
}

std::span<const std::uint8_t> bytes(const std::string& text)
{
    // The span only borrows the characters. A temporary string may be passed as long as the span
    // is used within the same full expression, as the checks below do.
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

class NotificationAttachmentTest : public testing::Test {
public:
    // A file of `size` bytes (sparse beyond its first bytes) that starts with `head`.
    std::filesystem::path makeFile(const std::string& name, const std::string& head, std::uint64_t size)
    {
        auto path = m_sources.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is resized. Resizing fills the rest with zeros.
        std::ofstream(path, std::ios::binary) << head;
        std::filesystem::resize_file(path, size);
        return path;
    }

    static Foundation::URL url(const std::filesystem::path& path)
    {
        return *Foundation::URL::fileURLWithPath(path.string());
    }

    // The order of these members matters: the scope below reads m_store's path when it is built,
    // and, being destroyed first, puts the old setting back before the folders are removed.
    Testing::TemporaryDirectory m_sources { "orvane-attachment-sources" };
    Testing::TemporaryDirectory m_store { "orvane-attachment-store" };
    // The data store is the test's while it runs, and the one it found after.
    Testing::Restoring<std::optional<std::filesystem::path>> m_storeScope {
        &NotificationAttachment::dataStoreDirectoryOverride, &NotificationAttachment::setDataStoreDirectory,
        m_store.path() / "store"
    };
};

} // namespace

TEST(NotificationAttachmentType, EachTypeKnowsItsSignatureAndNoOther)
{
    for (const auto& type : NotificationAttachmentType::all()) {
        SCOPED_TRACE(type.fileExtension);
        ASSERT_EQ(NotificationAttachmentType::forFileExtension(type.fileExtension)->typeIdentifier,
            type.typeIdentifier);
        auto own = signature(type.fileExtension);
        EXPECT_TRUE(type.matchesContents(bytes(own)));
        // One byte less than a full signature must fail even though every byte present is right.
        EXPECT_FALSE(type.matchesContents(bytes(own).first(NotificationAttachmentType::signatureLength - 1)));
        EXPECT_FALSE(type.matchesContents(bytes(signature("txt"))));
    }
    // The lookup ignores case, and an unsupported extension gives an empty result instead of an
    // error.
    EXPECT_EQ(NotificationAttachmentType::forFileExtension("PNG")->typeIdentifier, "public.png");
    EXPECT_FALSE(NotificationAttachmentType::forFileExtension("svg"));
    EXPECT_FALSE(NotificationAttachmentType::forFileExtension(""));
}

TEST_F(NotificationAttachmentTest, AFileIsMovedIntoThePrivateDataStore)
{
    auto source = makeFile("picture.png", signature("png"), 2048);
    auto attachment = NotificationAttachment::attachmentWithIdentifier("", url(source));
    EXPECT_EQ(attachment->identifier(), "");
    EXPECT_EQ(attachment->type(), "public.png");
    EXPECT_FALSE(std::filesystem::exists(source));
    // The attachment's URL names the stored file, not the source. The store folder is a child that
    // the fixture never creates, so it has to be made on the way, open to its owner only.
    auto stored = std::filesystem::path(*attachment->url().filePath());
    EXPECT_EQ(stored.parent_path(), m_store.path() / "store");
    EXPECT_EQ(stored.extension(), ".png");
    EXPECT_EQ(std::filesystem::file_size(stored), 2048u);
    struct stat status { };
    ASSERT_EQ(stat(stored.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(NotificationAttachmentTest, FilesOfTheLargestAllowedSizeAreAccepted)
{
    struct Case {
        const char* name;
        std::uint64_t size;
    };
    // The limits are inclusive and count 1024 * 1024 bytes to the megabyte: 10485760 bytes for an
    // image, 5242880 for audio and 52428800 for video. The refusal test tries one byte more of
    // each.
    constexpr std::uint64_t megabyte = std::uint64_t { 1024 } * 1024;
    for (auto c : { Case { "image.jpg", 10 * megabyte }, Case { "sound.mp3", 5 * megabyte },
             Case { "movie.mp4", 50 * megabyte } }) {
        SCOPED_TRACE(c.name);
        // The extension comes with its dot, so ".jpg" is cut to "jpg" before the sample is looked
        // up.
        auto extension = std::filesystem::path(c.name).extension().string().substr(1);
        auto source = makeFile(c.name, signature(extension), c.size);
        EXPECT_NO_THROW(NotificationAttachment::attachmentWithIdentifier("media", url(source)));
    }
}

TEST_F(NotificationAttachmentTest, FilesThePlatformRefusesStayWhereTheyAre)
{
    struct Case {
        const char* name;
        std::function<std::filesystem::path(NotificationAttachmentTest&)> make;
        ErrorCode code;
    };
    // Each row is built to fail for one reason. The folder and the link have a .png name, and the
    // oversized files start with a proper signature. An empty file is a size error while a 4-byte
    // one is corrupt, so the size is judged before the contents.
    const Case cases[] = {
        { "missing file", [](auto& t) { return t.m_sources.path() / "missing.png"; },
            ErrorCode::attachmentInvalidURL },
        { "folder",
            [](auto& t) {
                std::filesystem::create_directory(t.m_sources.path() / "folder.png");
                return t.m_sources.path() / "folder.png";
            },
            ErrorCode::attachmentInvalidURL },
        { "symbolic link",
            [](auto& t) {
                // The target would be accepted under its own name, so the refusal is due to the
                // link.
                auto target = t.makeFile("target.png", signature("png"), 64);
                std::filesystem::create_symlink(target, t.m_sources.path() / "link.png");
                return t.m_sources.path() / "link.png";
            },
            ErrorCode::attachmentInvalidURL },
        { "unknown extension", [](auto& t) { return t.makeFile("notes.txt", signature("txt"), 64); },
            ErrorCode::attachmentUnrecognizedType },
        { "no extension", [](auto& t) { return t.makeFile("picture", signature("png"), 64); },
            ErrorCode::attachmentUnrecognizedType },
        { "empty", [](auto& t) { return t.makeFile("empty.png", "", 0); },
            ErrorCode::attachmentInvalidFileSize },
        { "image over 10 MB",
            [](auto& t) { return t.makeFile("big.png", signature("png"), 10 * 1024 * 1024 + 1); },
            ErrorCode::attachmentInvalidFileSize },
        { "audio over 5 MB",
            [](auto& t) { return t.makeFile("big.wav", signature("wav"), 5 * 1024 * 1024 + 1); },
            ErrorCode::attachmentInvalidFileSize },
        { "video over 50 MB",
            [](auto& t) { return t.makeFile("big.avi", signature("avi"), 50 * 1024 * 1024 + 1); },
            ErrorCode::attachmentInvalidFileSize },
        { "text named as an image", [](auto& t) { return t.makeFile("fake.png", signature("txt"), 64); },
            ErrorCode::attachmentCorrupt },
        { "a GIF named as a PNG", [](auto& t) { return t.makeFile("other.png", signature("gif"), 64); },
            ErrorCode::attachmentCorrupt },
        { "shorter than a signature", [](auto& t) { return t.makeFile("tiny.png", "\x89PNG", 4); },
            ErrorCode::attachmentCorrupt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = c.make(*this);
        // The status is that of the path itself, without following a link. It is false for the
        // missing file, which must not appear afterwards either.
        bool existed = std::filesystem::exists(std::filesystem::symlink_status(path));
        try {
            NotificationAttachment::attachmentWithIdentifier("", url(path));
            ADD_FAILURE() << "accepted";
        } catch (const Foundation::Error& error) {
            EXPECT_EQ(error.domain(), ErrorDomain);
            EXPECT_EQ(error.code(), static_cast<std::int64_t>(c.code));
        }
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), existed);
    }
    // A refused file must leave nothing behind in the store, whether or not the store folder was
    // made.
    EXPECT_TRUE(!std::filesystem::exists(m_store.path() / "store")
        || std::filesystem::is_empty(m_store.path() / "store"));
}

TEST_F(NotificationAttachmentTest, OnlyLocalFileURLsAreAttachments)
{
    // The second URL has the file scheme but no absolute path, so the scheme alone is not enough.
    for (const char* text : { "https://example.invalid/a.png", "file:relative.png" }) {
        SCOPED_TRACE(text);
        try {
            NotificationAttachment::attachmentWithIdentifier("", *Foundation::URL::fromString(text));
            ADD_FAILURE() << "accepted";
        } catch (const Foundation::Error& error) {
            EXPECT_EQ(error.code(), static_cast<std::int64_t>(ErrorCode::attachmentInvalidURL));
        }
    }
}

TEST_F(NotificationAttachmentTest, AStoreOnAnotherFileSystemGetsACopyAndTheSourceGoes)
{
    struct stat sources {
    }, shm {};
    // A rename can't cross file systems, so the test needs two different device numbers. They are
    // compared only after both stat calls have succeeded and filled the structures.
    if (stat(m_sources.path().c_str(), &sources) != 0 || stat("/dev/shm", &shm) != 0
        || sources.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    Testing::TemporaryDirectory store { "orvane-attachment", "/dev/shm" };
    // This replaces the fixture's setting for the rest of the test; m_storeScope still restores
    // the earlier one at the end.
    NotificationAttachment::setDataStoreDirectory(store.path());
    auto source = makeFile("sound.m4a", signature("m4a"), 4096);
    auto attachment = NotificationAttachment::attachmentWithIdentifier("", url(source));
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(std::filesystem::file_size(*attachment->url().filePath()), 4096u);
    // The sample bytes are the same as for MP4, so this type can only have come from the
    // extension.
    EXPECT_EQ(attachment->type(), "com.apple.m4a-audio");
}
