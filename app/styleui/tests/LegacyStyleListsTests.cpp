#include "app/styleui/TQLegacyStyleLists.h"

#include "model/styles/TQStyleList.h"
#include "model/styles/tests/LegacyStreams.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using legacystreams::TypedStreamWriter;

// A list of the class and version holding one paragraph style, then (when given) another object
// after the array.
QByteArray listStream(const char* className, int version, bool extraObject) {
    TypedStreamWriter w;
    w.beginObject({{className, version}, {"TQStyleManager", 0}, {"TQStyleList", 0}, {"NSObject", 0}});
    w.beginArray(1);
    legacystreams::writeParagraphStyle(w, 5);
    w.endObject();
    if (extraObject) legacystreams::writeSectionStyle(w, 1);
    w.endObject();
    return w.bytes();
}

Ref<const TQStyleList> decode(const QByteArray& bytes, Error* error) {
    return refCast<const TQStyleList>(
        TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQLegacyStyleListClasses(), error));
}

// The reader skips what a decoder leaves of its object, so the second object shows in what a
// stream without one does: the version-1 decoder asks for it.
TEST(LegacyStyleLists, ACharacterListOfVersionOneReadsASecondObject) {
    for (const bool extra : {false, true}) {
        Error error;
        const Ref<const TQStyleList> zero = decode(listStream("TQCharacterStyleManager", 0, extra), &error);
        ASSERT_TRUE(zero) << error.text().toStdString();
        ASSERT_EQ(zero->styleArray().size(), 1u);
        EXPECT_EQ(zero->styleArray().front()->name(), u"Body");
    }
    Error error;
    const Ref<const TQStyleList> one = decode(listStream("TQCharacterStyleManager", 1, true), &error);
    ASSERT_TRUE(one) << error.text().toStdString();
    EXPECT_EQ(one->styleArray().size(), 1u);
    EXPECT_FALSE(decode(listStream("TQCharacterStyleManager", 1, false), &error));
    EXPECT_NE(error.code(), 0) << "version 1 without its second object";
}

TEST(LegacyStyleLists, EveryOtherKindsListGivesItsArray) {
    for (const char* name : {"TQStyleManager", "TQParagraphStyleManager", "TQPageStyleManager", "TQNoteStyleManager",
                             "TQListStyleManager"}) {
        Error error;
        const Ref<const TQStyleList> list = decode(listStream(name, 0, false), &error);
        ASSERT_TRUE(list) << name;
        ASSERT_EQ(list->styleArray().size(), 1u) << name;
        EXPECT_EQ(list->styleArray().front()->name(), u"Body");
    }
}

}  // namespace

}  // namespace kavrit
