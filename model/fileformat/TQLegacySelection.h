#pragma once
// The selection documents kept before it travelled in the text: the editor's anchor, end and
// leading edge as archived ("TQSelection" in a typed stream), and its dictionary form, the
// document dictionary's "new-selection" entry.

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>

namespace kavrit {

inline const QString kLegacySelectionAnchorKey = QStringLiteral("anchor");
inline const QString kLegacySelectionEndingKey = QStringLiteral("ending");
inline const QString kLegacySelectionLeadingEdgeKey = QStringLiteral("leading-edge");

class TQLegacySelection final : public Object {
public:
    TQLegacySelection(std::uint64_t anchor, std::uint64_t end, bool leadingEdge)
        : anchor_(anchor), end_(end), leadingEdge_(leadingEdge) {}

    std::uint64_t anchor() const { return anchor_; }
    std::uint64_t end() const { return end_; }
    bool leadingEdge() const { return leadingEdge_; }

    // "anchor" and "ending" as unsigned numbers, "leading-edge" as a bool number.
    Ref<Dictionary> dictionaryRepresentation() const;
    // Anchor and end past the last character of a text of that length (the end-of-text character
    // stays outside) are each brought back to it, with the leading edge; the receiver when both lie
    // inside.
    Ref<const TQLegacySelection> selectionClampedToTextLength(std::uint64_t length) const;

    // One object (not used), the anchor and the end ("I"), the leading edge ("c").
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQLegacySelection"); }
    QString description() const override;

private:
    std::uint64_t anchor_;
    std::uint64_t end_;
    bool leadingEdge_;
};

// The classes of an archived selection: those of the archive and "TQSelection".
const TQTypedStreamClassRegistry& TQLegacySelectionClasses();

}  // namespace kavrit
