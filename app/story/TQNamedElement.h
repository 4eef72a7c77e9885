#pragma once
// Name tokens of story characters and locations. A TQNamedElement is a name with its owner's
// record (none for a name typed that has no record yet); the text of the field that lists them
// (TQNamedElementSetEditor.h) is one placeholder U+F701 per element, carrying it under
// kCustomInlineKey and drawn as a badge, then what the user types, then the end-of-text
// character. Main thread only.

#include "app/lists/TQBadgeRendering.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQNamedElement final : public Object, public TQCustomInlineGlyphing {
public:
    TQNamedElement(QString name, ObjectRef representedObject)
        : name_(std::move(name)), representedObject_(std::move(representedObject)) {}
    static Ref<const TQNamedElement> namedElementWithName(const QString& name, ObjectRef representedObject) {
        return makeRef<TQNamedElement>(name, std::move(representedObject));
    }

    const QString& name() const { return name_; }
    const ObjectRef& representedObject() const { return representedObject_; }
    // The string occurs in the name, ignoring case and diacritics.
    bool evaluatePartialNameString(const QString& string) const;

    Ref<const TQGlypher> copyGlypher() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQNamedElement"); }

private:
    QString name_;
    ObjectRef representedObject_;
};

using TQNamedElements = std::vector<Ref<const TQNamedElement>>;

// The string folded for matching: decomposed, without combining marks, case-folded.
QString TQNamedElementFoldedString(const QString& string);

// A name's badge.
class TQNamedElementRendering final : public TQBadgeRendering {
public:
    explicit TQNamedElementRendering(Ref<const TQNamedElement> element) : element_(std::move(element)) {}
    const Ref<const TQNamedElement>& namedElement() const { return element_; }

    QString badgeText() const override { return element_->name(); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return element_->hash(); }
    QString className() const override { return QStringLiteral("TQNamedElementRendering"); }

private:
    Ref<const TQNamedElement> element_;
};

// The field's text of the elements. An element index given comes back as that element's text
// offset (the count: after the last; larger: 0).
Ref<AttributedString> TQNamedElementsEditorString(const TQNamedElements& elements,
                                                  std::uint64_t* referenceIndex = nullptr);
// The placeholders' elements in order (typed text ignored). A text offset given comes back as the
// index of the first element at or after it.
TQNamedElements TQNamedElementsWithEditorString(const AttributedString& text, std::uint64_t* referenceOffset = nullptr);
// The first non-empty run of typed characters before the end-of-text character; {kNotFound, 0}
// when none.
Range TQNamedElementsTypedRange(const AttributedString& text);

class TQNamedElementSetEditor;

class TQNamedElementSetEditorOwner {
public:
    virtual ~TQNamedElementSetEditorOwner() = default;
    virtual void namedElementSetEditorCreateItemForElement(TQNamedElementSetEditor&, const TQNamedElement&) {}
    virtual void namedElementSetEditorChanged(TQNamedElementSetEditor&) {}
};

}  // namespace kavrit
