/*
 * Tests the document information and document setup values: their defaults, the completion of
 * older or incomplete dictionaries, change counting, template pictures and storage. Values are
 * mostly built in memory, changed through their setters and checked with deep comparison. For
 * storage, packageRoundTrip writes a value into a file package with the test archiver and reads it
 * back through the value's own XML builder, so writer and builder are tested together. The package
 * can also be handed out, which lets a test look at the files written beside the XML.
 */
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "base/TQFoundationAdditions.h"
#include "base/archive/tests/ArchiveTestSupport.h"
#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Encodes a plain red picture in the named format and returns the file bytes. The default size is
// 3 by 2, with unequal sides so that swapped dimensions would show.
QByteArray imageBytes(const char* format, QSize size = QSize(3, 2)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before save, or no bytes would reach the array.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the value under "value" with the test archive writer (package form) and reads it back.
ObjectRef packageRoundTrip(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder,
                           Ref<FileWrapper>* package = nullptr) {
    // The element name "value" has to agree in three places: this key, the builder registered for
    // reading and the lookup at the end.
    const Dictionary root{{QStringLiteral("value"), value}};
    const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject<archivetest::TestArchiver>(root);
    // The package is passed out before reading starts, so a caller has it even when the read gives
    // nothing.
    if (package) *package = wrapper;
    const ObjectRef read =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<archivetest::TestUnarchiver>(
            wrapper, TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("value"), builder}}), nullptr);
    const auto* d = objectCast<const Dictionary>(read.get());
    // A root that is no dictionary gives null, which the callers check before they use the result.
    return d ? d->objectForKey(QStringLiteral("value")) : nullptr;
}

TEST(DocumentInfo, NewInformationDefaultsAndChangeCount) {
    const auto info = makeRef<TQKavritDocumentInfo>();
    EXPECT_EQ(info->variableWithIndex(0), QStringLiteral("<title>"));
    EXPECT_EQ(info->variableWithIndex(2), QStringLiteral("<author>"));
    // Indexes count from 0 but the names shown count from 1, so index 3 reads "<variable#4>" and
    // the last index, 19, reads "<variable#20>".
    EXPECT_EQ(info->variableWithIndex(3), QStringLiteral("<variable#4>"));
    EXPECT_EQ(info->variableWithIndex(19), QStringLiteral("<variable#20>"));
    EXPECT_EQ(info->keywords(), QStringLiteral("<keywords>"));
    EXPECT_EQ(info->category(), QStringLiteral("<category>"));
    EXPECT_EQ(info->comments(), QStringLiteral("<comments>"));
    EXPECT_TRUE(info->templateDescription().isEmpty());
    // The count starts at the object's own address instead of 0, so two living objects start from
    // different values. Only the distance from a remembered start is meaningful, which is how the
    // checks below use it.
    EXPECT_EQ(info->changeCount(), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(info.get())));

    const std::uint64_t start = info->changeCount();
    info->setTemplateDescription(QStringLiteral("A letter"));
    info->setTemplateImage(TQTemplateImage::withData(imageBytes("PNG")));
    // Template description and picture do not count as changes. Keywords and a variable do, one
    // step each, which gives start + 2 further down.
    EXPECT_EQ(info->changeCount(), start);
    info->setKeywords(QStringLiteral("k"));
    info->setVariableWithIndex(QStringLiteral("Me"), 2);
    EXPECT_EQ(info->changeCount(), start + 2);

    LogCapture log;
    // The valid indexes are 0 to 19, so 20 is the first one outside. Reading it gives an empty
    // string, and writing it leaves the change count alone; each attempt leaves its own log
    // message.
    EXPECT_TRUE(info->variableWithIndex(20).isEmpty());
    info->setVariableWithIndex(QStringLiteral("x"), 20);
    EXPECT_EQ(info->changeCount(), start + 2);
    EXPECT_TRUE(
        log.messages().contains(QStringLiteral("TQKavritDocumentInfo:variableWithIndex:ilegal variable index")));
    EXPECT_TRUE(
        log.messages().contains(QStringLiteral("TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index")));

    // A copy takes the description along but not the picture, so it differs from its source at
    // once.
    const auto copy = info->copy();
    EXPECT_FALSE(copy->templateImage());
    EXPECT_FALSE(copy->isDeeplyEqual(*info, false)) << "a picture on one side only";
    // This removes picture and description from the source. The copy still has "A letter", and
    // only after that is emptied too do both sides agree.
    info->clearTemplateInfo();
    EXPECT_TRUE(info->templateDescription().isEmpty());
    EXPECT_FALSE(copy->isDeeplyEqual(*info, false)) << "the copy kept the description";
    copy->setTemplateDescription(QString());
    EXPECT_TRUE(copy->isDeeplyEqual(*info, false));
}

TEST(DocumentInfo, OlderKeysAndShortVariableListsAreCompleted) {
    // The older title and subject entries move to variables 0 and 1 and their keys are dropped.
    // The variables that the old form does not supply get the usual placeholders.
    const auto info = makeRef<TQKavritDocumentInfo>(Dictionary{
        {kDITitle_deprecated, String::with(QStringLiteral("Report"))},
        {kDISubject_deprecated, String::with(QStringLiteral("Sales"))},
    });
    EXPECT_EQ(info->variableWithIndex(0), QStringLiteral("Report"));
    EXPECT_EQ(info->variableWithIndex(1), QStringLiteral("Sales"));
    EXPECT_EQ(info->variableWithIndex(2), QStringLiteral("<author>"));
    EXPECT_EQ(info->variableWithIndex(3), QStringLiteral("<variable#4>"));
    EXPECT_FALSE(info->dictionary()->containsKey(kDITitle_deprecated));
    EXPECT_FALSE(info->dictionary()->containsKey(kDISubject_deprecated));

    // A stored list of two entries is padded, so every index up to 19 is in range.
    Array two;
    two.addObject(String::with(QStringLiteral("T")));
    two.addObject(String::with(QStringLiteral("S")));
    const auto short_ = makeRef<TQKavritDocumentInfo>(Dictionary{{kDIDocumentVariables, makeRef<Array>(two)}});
    // The two stored entries stay in front and 18 placeholders follow, each numbered by its final
    // position: index 19 is "<variable#20>".
    EXPECT_EQ(short_->variablesArray()->count(), 20u);
    EXPECT_EQ(short_->variableWithIndex(1), QStringLiteral("S"));
    EXPECT_EQ(short_->variableWithIndex(19), QStringLiteral("<variable#20>"));
    // The setter pads a short list in the same way as the constructor, so replacing the list later
    // cannot leave an index without an entry.
    short_->setVariablesArray(two);
    EXPECT_EQ(short_->variablesArray()->count(), 20u);
}

TEST(DocumentInfo, BestImageData) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* extension;
        // True when the data must come back byte for byte, false when it is expected to be encoded
        // anew.
        bool sameBytes;
    };
    // PDF, EPS and PNG data keep their bytes and get their own extension. The BMP picture is
    // turned into PNG. Data that cannot be read as a picture is still returned unchanged, under
    // "tiff", so the caller gets data in every case where a picture is set.
    const Case cases[] = {
        {"pdf", QByteArray("%PDF-1.4\n%%EOF\n"), "pdf", true},
        {"eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n"), "eps", true},
        {"png", imageBytes("PNG"), "png", true},
        {"bmp becomes png", imageBytes("BMP"), "png", false},
        {"unreadable kept", QByteArray("not an image"), "tiff", true},
    };
    for (const Case& c : cases) {
        TQKavritDocumentInfo info;
        info.setTemplateImage(TQTemplateImage::withData(c.bytes));
        QString extension;
        const Ref<const Data> data = info.getBestImageData(&extension);
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(extension, QString::fromLatin1(c.extension)) << c.name;
        EXPECT_EQ(data->bytes() == c.bytes, c.sameBytes) << c.name;
        // Only the PNG results are decoded again, to check that the conversion from BMP kept the 3
        // by 2 size.
        if (QLatin1String(c.extension) == QLatin1String("png")) {
            EXPECT_EQ(QImage::fromData(data->bytes()).size(), QSize(3, 2)) << c.name;
        }
    }
    TQKavritDocumentInfo none;
    // The text is filled beforehand so that the check can tell clearing from leaving alone:
    // without a picture the result is null and the extension is emptied.
    QString extension = QStringLiteral("x");
    EXPECT_FALSE(none.getBestImageData(&extension));
    EXPECT_TRUE(extension.isEmpty());
}

TEST(DocumentInfo, XMLRoundTripWithTemplateFiles) {
    const auto info = makeRef<TQKavritDocumentInfo>();
    info->setVariableWithIndex(QStringLiteral("Annual report"), 0);
    info->setComments(QStringLiteral("Draft"));
    // The accented letters check that the text file is written and read in the same encoding.
    info->setTemplateDescription(QStringLiteral("Letter \u00e9t\u00e9"));
    // The size differs from the 3 by 2 default, so the size read back later can only be that of
    // this picture.
    info->setTemplateImage(TQTemplateImage::withData(imageBytes("PNG", QSize(4, 5))));
    Ref<FileWrapper> package;
    const auto back =
        refCast<const TQKavritDocumentInfo>(packageRoundTrip(info, TQKavritDocumentInfo::xmlBuilder(), &package));
    ASSERT_TRUE(back);
    const Ref<FileWrapper> folder = package->fileWrapperNamed(TQTemplateInfoFolder);
    ASSERT_TRUE(folder);
    // The picture's file name carries the extension that fits its data, here png.
    EXPECT_TRUE(folder->fileWrapperNamed(QStringLiteral("template-image.png")));
    EXPECT_TRUE(folder->fileWrapperNamed(QStringLiteral("template-description.txt")));
    EXPECT_EQ(back->variableWithIndex(0), QStringLiteral("Annual report"));
    EXPECT_EQ(back->comments(), QStringLiteral("Draft"));
    EXPECT_EQ(back->templateDescription(), info->templateDescription());
    ASSERT_TRUE(back->templateImage());
    EXPECT_EQ(back->templateImage()->size(), QSize(4, 5));
    EXPECT_TRUE(back->isDeeplyEqual(*info, false));

    // Without a picture and description no template file is written.
    Ref<FileWrapper> plain;
    ASSERT_TRUE(packageRoundTrip(makeRef<TQKavritDocumentInfo>(), TQKavritDocumentInfo::xmlBuilder(), &plain));
    // Either outcome is accepted: no template folder at all, or a folder with nothing in it.
    EXPECT_FALSE(plain->fileWrapperNamed(TQTemplateInfoFolder) &&
                 !plain->fileWrapperNamed(TQTemplateInfoFolder)->fileWrappers().empty());
}

TEST(DocumentSetup, ValuesVerificationAndOlderMargins) {
    const auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
    EXPECT_EQ(setup->bindingDirection(), TQParagraphDirection::leftToRight());
    EXPECT_FALSE(setup->backgroundColorOn());
    EXPECT_TRUE(setup->backgroundColor()->isEqual(*TQColorValue::withWhiteAlpha(1)));
    EXPECT_FALSE(setup->paperSizeWasSynthesized());

    const auto copy = setup->copy();
    EXPECT_TRUE(copy->isDeeplyEqual(*setup, false));
    // Setting the values that already hold must not make the copy differ. Only the switch to true
    // below does.
    copy->setBackgroundColorOn(false);
    copy->setPaperSize(setup->paperSize());
    EXPECT_TRUE(copy->isDeeplyEqual(*setup, false));
    copy->setBackgroundColorOn(true);
    EXPECT_FALSE(copy->isDeeplyEqual(*setup, false));

    const auto back = refCast<const TQKavritDocumentSetup>(packageRoundTrip(copy, TQKavritDocumentSetup::xmlBuilder()));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isDeeplyEqual(*copy, false));
    // The paper size was written with the other values, so the reader did not have to make one up.
    EXPECT_FALSE(back->paperSizeWasSynthesized());

    auto old = makeRef<TQKavritDocumentSetup>();
    // From here on the setup is shaped like an older one: no paper size, a number for the
    // background flag, and margins and facing pages under their older keys.
    old->dictionary()->removeObjectForKey(xml_paper_size);
    old->dictionary()->setObjectForKey(Number::withInt(1), kDSBackgroundColorOn);
    old->dictionary()->setObjectForKey(Number::withDouble(36.1), kDSTopMargin_deprecated);
    old->dictionary()->setObjectForKey(Number::withDouble(20), kDSBottomMargin_deprecated);
    old->dictionary()->setObjectForKey(Number::withDouble(30), kDSInnerMargin_deprecated);
    old->dictionary()->setObjectForKey(Number::withDouble(40), kDSOuterMargin_deprecated);
    old->dictionary()->setObjectForKey(ObjectRef(TQBool::yes()), kDSFacingPages_deprecated);
    const auto read = refCast<const TQKavritDocumentSetup>(packageRoundTrip(old, TQKavritDocumentSetup::xmlBuilder()));
    ASSERT_TRUE(read);
    // With no size in the file the reader supplies 595 by 842 and records that it did so.
    EXPECT_TRUE(read->paperSizeWasSynthesized());
    EXPECT_EQ(read->paperSize(), (Size{595, 842}));
    // Older files stored the flag as a plain number.
    old->verifyDictionary();
    // Compares pointers, not values: verifyDictionary has to replace the number 1 with the shared
    // TQBool object.
    EXPECT_EQ(old->dictionary()->rawObjectForKey(kDSBackgroundColorOn), static_cast<const Object*>(TQBool::yes()));
    EXPECT_TRUE(old->backgroundColorOn());
    // Builds the margins from the older keys, so those keys must have survived the trip through
    // the archive.
    const auto margins = read->producePost29MarginsAndOrientation();
    EXPECT_TRUE(margins->facingPages());
    EXPECT_FALSE(margins->landscapeOrientation());
    // The margin goes through single precision. 36.1 has no exact float, so the result is the
    // nearest float widened to double and not the double 36.1; 20, 30 and 40 are exact and need no
    // such care.
    EXPECT_EQ(margins->topMargin(), static_cast<double>(36.1f));
    EXPECT_EQ(margins->bottomMargin(), 20.0);
    EXPECT_EQ(margins->innerMargin(), 30.0);
    EXPECT_EQ(margins->outerMargin(), 40.0);
}

}  // namespace

}  // namespace kavrit
