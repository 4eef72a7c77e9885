#pragma once
// Model text outside the fixed places of the format: an attributed string archived as a value
// (written by the model archiver with flags 2, read with flags 10, so it reads back ending with
// U+0003), a wrapper that archives a text with chosen flags, and copied text as a self-contained
// archive for the clipboard (type "TQKavritAttributedStringXML"): the zipped package of a model
// archive whose root holds one "text" element.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "base/archive/TQXMLUnarchiverEnvironment.h"

#include "platform/foundation/AttributedString.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kavrit {

inline const QString kTQKavritAttributedStringPasteboardType = QStringLiteral("TQKavritAttributedStringXML");

// The reader of an attributed string archived as a value: flags 10, giving the text itself.
Ref<TQXMLObjectBuilding> TQAttributedStringXMLBuilder();

// Archives a text with its own flags; reading gives the text, not a wrapper.
class TQAttributedStringEncodingWrapper final : public Object, public TQXMLCoding {
public:
    TQAttributedStringEncodingWrapper(Ref<const AttributedString> attributedString, std::uint32_t encodingFlags)
        : attributedString_(std::move(attributedString)), encodingFlags_(encodingFlags) {}

    const Ref<const AttributedString>& attributedString() const { return attributedString_; }
    void setAttributedString(Ref<const AttributedString> s) { attributedString_ = std::move(s); }
    std::uint32_t encodingFlags() const { return encodingFlags_; }
    void setEncodingFlags(std::uint32_t flags) { encodingFlags_ = flags; }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // A reader with flags 10.
    static Ref<TQXMLObjectBuilding> xmlBuilder() { return TQAttributedStringXMLBuilder(); }

private:
    Ref<const AttributedString> attributedString_;
    std::uint32_t encodingFlags_;
};

// Copied text: a text with whether its page ranges and sections, and its paragraphs and lists,
// travel with it.
class TQKavritXMLAttributedStringWrapper final : public Object, public TQXMLCoding {
public:
    TQKavritXMLAttributedStringWrapper(Ref<const AttributedString> attributedString, bool doPagesAndSections,
                                       bool doParagraphsAndLists);
    static Ref<const TQKavritXMLAttributedStringWrapper>
    wrapperWithStringDoPagesAndSectionsDoParagraphsAndLists(Ref<const AttributedString> attributedString,
                                                            bool doPagesAndSections, bool doParagraphsAndLists) {
        return makeRef<TQKavritXMLAttributedStringWrapper>(std::move(attributedString), doPagesAndSections,
                                                           doParagraphsAndLists);
    }

    const Ref<const AttributedString>& attributedString() const { return attributedString_; }
    bool doPagesAndSections() const { return doPagesAndSections_; }
    bool doParagraphsAndLists() const { return doParagraphsAndLists_; }

    // The clipboard data of a text: the zipped package of its archive.
    static QByteArray dataWithStringDoPagesAndSectionsDoParagraphsAndLists(const AttributedString& string,
                                                                           bool doPagesAndSections,
                                                                           bool doParagraphsAndLists);
    // The text of clipboard data, its styles matched in the environment (may be null); null when
    // the data cannot be read (not a package, an archive of a newer incompatible format...).
    static Ref<const AttributedString> stringWithDataStyleEnvironmentWantsUniqueObjects(
        const QByteArray& data, TQXMLUnarchiverEnvironment* styleEnvironment, bool wantsUniqueObjects);

    // One "text" element: the attributes "do-pages-and-sections" and "do-paragrahs-and-lists",
    // and the text followed by one U+0003 carrying its last character's attributes without inline
    // objects, tracked changes and annotations (none when the text is empty).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The child "text" read with flags 11, narrowed by its own attributes.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The text read without its last character (the U+0003); the flags from whether it has a page
    // style and a paragraph style at offset 0.
    static Ref<const TQKavritXMLAttributedStringWrapper> withTQXMLCoder(TQXMLDecoder& coder,
                                                                        const Ref<const Dictionary>& attributes);

private:
    Ref<const AttributedString> attributedString_;
    bool doPagesAndSections_;
    bool doParagraphsAndLists_;
};

}  // namespace kavrit
