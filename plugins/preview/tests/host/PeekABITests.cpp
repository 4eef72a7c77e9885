// The plug-in as a host sees it: loaded with dlopen, its factory, query and reference counting.
// This program links none of the program's libraries, so the plug-in's copy is the only one.

#include "plugins/preview/KavritPeekPlugIn.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstring>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

KavritPeekUUIDBytes uuid(const char* text) {
    const QByteArray bytes = QUuid(QString::fromLatin1(text)).toRfc4122();
    KavritPeekUUIDBytes result{};
    std::memcpy(result.bytes, bytes.constData(), 16);
    return result;
}

class PeekABI : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(KAVRIT_PEEK_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(library_) << dlerror();
        factory_ = reinterpret_cast<KavritPeekFactoryFunction>(dlsym(library_, "QuickLookGeneratorPluginFactory"));
        count_ = reinterpret_cast<KavritPeekInstanceCountFunction>(dlsym(library_, "KavritPeekInstanceCount"));
        ASSERT_TRUE(factory_ && count_);
    }
    void* library_ = nullptr;
    KavritPeekFactoryFunction factory_ = nullptr;
    KavritPeekInstanceCountFunction count_ = nullptr;
};

TEST_F(PeekABI, TheFactoryAnswersOnlyTheGeneratorType) {
    const KavritPeekUUIDBytes other = uuid(KAVRIT_PEEK_CALLBACKS_INTERFACE_ID);
    EXPECT_EQ(factory_(nullptr, &other), nullptr);
    EXPECT_EQ(factory_(nullptr, nullptr), nullptr);
    EXPECT_EQ(count_(), 0u);
}

TEST_F(PeekABI, AQueryCountsTwoReleasesFreeAndOtherInterfacesAreRefused) {
    const KavritPeekUUIDBytes type = uuid(KAVRIT_PEEK_GENERATOR_TYPE_ID);
    void* instance = factory_(nullptr, &type);
    ASSERT_TRUE(instance);
    EXPECT_EQ(count_(), 1u);
    auto** table = static_cast<KavritPeekGeneratorInterface**>(instance);
    EXPECT_EQ((*table)->GenerateThumbnailForURL, nullptr);

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ((*table)->QueryInterface(instance, uuid("00000000-0000-0000-C000-000000000046"), &out),
              KAVRIT_PEEK_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(std::uint32_t(KAVRIT_PEEK_NO_INTERFACE), 0x80000004u);

    ASSERT_EQ((*table)->QueryInterface(instance, uuid(KAVRIT_PEEK_CALLBACKS_INTERFACE_ID), &out), KAVRIT_PEEK_OK);
    EXPECT_EQ(out, instance);
    EXPECT_TRUE((*table)->GenerateThumbnailForURL && (*table)->GeneratePreviewForURL &&
                (*table)->CancelThumbnailGeneration && (*table)->CancelPreviewGeneration);
    // The count is 2: one more reference and one release leave it there.
    EXPECT_EQ((*table)->AddRef(instance), 3u);
    EXPECT_EQ((*table)->Release(instance), 2u);

    // A request for a URL that names no file, or without its context functions, draws nothing.
    KavritPeekPreviewRequest empty{};
    EXPECT_EQ((*table)->GeneratePreviewForURL(instance, &empty, "file:///x", nullptr, nullptr),
              KAVRIT_PEEK_BAD_REQUEST);
    (*table)->CancelPreviewGeneration(instance, &empty);

    EXPECT_EQ((*table)->Release(instance), 1u);
    EXPECT_EQ(count_(), 1u);
    EXPECT_EQ((*table)->Release(instance), 0u);
    EXPECT_EQ(count_(), 0u);
}

}  // namespace
