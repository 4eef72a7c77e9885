// Model text on a pasteboard without a text editor.

#include "editing/TQAttributedStringPasteboard.h"

#include "interchange/rtf/TQRTFExporter.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/strings/TQRTFReading.h"

#include "base/TQSpecialStrings.h"

namespace kavrit {

namespace {

// The reader ends what it reads with the end-of-text character.
QString withoutEndOfText(QString s) {
    // Removes at most one terminator, and only at the very end: "abc" plus the end-of-text
    // character gives "abc", while a string without it comes back unchanged.
    if (s.endsWith(eotString())) s.chop(eotString().size());
    return s;
}

}  // namespace

void TQWriteAttributedStringToPasteboard(TQPasteboard& pasteboard, const AttributedString& text) {
    pasteboard.startAdd();
    pasteboard.addData(
        TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(text, false, true),
        kTQKavritAttributedStringPasteboardType);
    pasteboard.addData(TQRTFExporter::produceRTFData(makeRef<AttributedString>(text), nullptr, {}, nullptr, nullptr,
                                                     nullptr, {}, false, false),
                       kTQRTFPasteboardType);
    pasteboard.addString(text.string(), kTQStringPasteboardType);
    pasteboard.endAdd();
}

std::optional<QString> TQPlainStringFromPasteboard(const TQPasteboard& pasteboard) {
    // The list order is the order of preference: with both RTF and plain text present, the RTF is
    // read and the plain string is not consulted, even if the RTF turns out unreadable.
    const QString type = pasteboard.availableTypeFromArray(
        {kTQKavritAttributedStringPasteboardType, kTQRTFPasteboardType, kTQStringPasteboardType});
    // Callers can tell this apart from an empty string, which means a type was found but gave no
    // text.
    if (type.isEmpty()) return std::nullopt;
    if (type == kTQKavritAttributedStringPasteboardType) {
        // No style environment is passed, since only the characters are kept from the result.
        const Ref<const AttributedString> text =
            TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(
                pasteboard.dataForType(type), nullptr, true);
        return text ? withoutEndOfText(text->string()) : QString();
    }
    if (type == kTQRTFPasteboardType) {
        const QByteArray data = pasteboard.dataForType(type);
        // Empty data skips the reader and gives the same answer as a failed read below.
        if (data.isEmpty()) return QString();
        const Ref<AttributedString> text =
            kavritAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
                data, nullptr, nullptr, nullptr, nullptr);
        return text ? withoutEndOfText(text->string()) : QString();
    }
    // Only the plain type is left here, and its string is returned without the end-of-text
    // trimming.
    return pasteboard.plainString();
}

}  // namespace kavrit
