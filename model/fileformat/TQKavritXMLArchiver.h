#pragma once
// The object archive configured for model data: which kinds are pooled (under which tag, prefix
// and level), the binary folders, the format versions and the creator. Every archive of model data
// (documents, copied text, style sets, autotitle setups, reference formats, find sets...) is
// written by TQKavritXMLArchiver and read by TQKavritXMLUnarchiver.
//
// Levels order the pooled sections: objects refer only to kinds of lower levels (or of their own,
// placed after what they refer to), so "pooled-objects" begins with text languages, comments and
// tag sets and ends with note streams and page attribute changes.

#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kavrit {

// One pooled kind of model data.
struct TQKavritXMLPooledKind {
    const char* tag;
    const char* prefix;
    unsigned level;
    // The builder of its pooled elements (the class's); one registered for the tag
    // (TQKavritXMLContentKinds::registerPooledBuilder) takes its place.
    Ref<TQXMLObjectBuilding> (*builder)();
};

inline const QString& kTQKavritImagesFolder = TQXMLImagesFolder;
inline const QString kTQKavritImagesPrefix = QStringLiteral("IMG");
inline const QString& kTQKavritBibliographicReferencesFolder = TQXMLCitationsFolder;
inline const QString kTQKavritBibliographicReferencesPrefix = QStringLiteral("Reference");
inline const QString kTQKavritTemplateInfoFolder = QStringLiteral("Template info");

class TQKavritXMLArchiver : public TQXMLArchiver {
public:
    static constexpr std::uint64_t kWriterVersion = 20;
    static constexpr std::uint64_t kCompatibilityVersion = 18;
    static inline const QString kCreator = QStringLiteral("com.wuntar.kavrit");

    // The 26 pooled kinds, in registration order.
    static std::span<const TQKavritXMLPooledKind> pooledKinds();
    static const TQKavritXMLPooledKind* pooledKindWithTag(const QString& tag);

    // Registers the kinds, the folders, the versions and the creator.
    TQKavritXMLArchiver();

    // Inline placeholders written as an error text because their object was missing or could not
    // be written; the saving code tells the user when there were any.
    std::size_t invalidPlaceholderCount() const { return invalidPlaceholders_; }
    void countInvalidPlaceholder() { ++invalidPlaceholders_; }

protected:
    // Attributed strings are written as model text with paragraphs and lists (flags 2).
    bool encodeContentsOfOtherObject(const Object& object) override;

private:
    std::size_t invalidPlaceholders_ = 0;
};

class TQKavritXMLUnarchiver : public TQXMLUnarchiver {
public:
    std::uint64_t writerVersion() const override { return TQKavritXMLArchiver::kWriterVersion; }

protected:
    // The builder of every pooled kind (the registered one, else its class's) and the three
    // folders.
    void registerBuildersAndFolders() override;
};

// Writes root with the model archiver into an in-memory package and reads it back with the model
// unarchiver (the document format's TQStyleModelServices archive round trip).
[[nodiscard]] ObjectRef TQKavritArchiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                 TQXMLUnarchiverEnvironment* environment);

}  // namespace kavrit
