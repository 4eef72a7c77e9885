#pragma once
// Model text through the document format's archive for the tests and the fuzz target (no test
// framework inside): a root that writes texts under chosen flags, the archive's XML and the read
// back, styles to build texts with, and doubles of content kinds (notes, change records, tables,
// custom inlines), registered in a content-kinds scope in place of the program's own.

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQKavritXMLContentKinds.h"
#include "model/fileformat/TQKavritXMLStringDecoder.h"
#include "model/fileformat/TQKavritXMLStringEncoder.h"

#include "model/strings/TQContentModelServices.h"

#include "model/content/TQInlineElement.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace kavrit {

namespace fileformattest {

// ---- Texts in archives

// A root that writes each text as the content of an element of its name, with its flags.
class TextsRoot final : public Object, public TQXMLCoding {
public:
    struct Entry {
        QString name;
        Ref<const AttributedString> text;
        std::uint32_t flags;
    };
    explicit TextsRoot(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        for (const Entry& entry : entries_) {
            coder.startChildWithTag(entry.name);
            TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(*entry.text, coder, entry.flags);
            coder.endChild();
        }
    }

private:
    std::vector<Entry> entries_;
};

// "main.xml" of a root written by the model archiver, and the archiver's count of invalid
// placeholders.
struct Written {
    QByteArray xml;
    std::size_t invalidPlaceholders = 0;
};
inline Written write(const Object& root) {
    TQKavritXMLArchiver archiver;
    archiver.encodeRootObject(root);
    Written w;
    w.xml = archiver.detachMainBuffer();
    w.invalidPlaceholders = archiver.invalidPlaceholderCount();
    return w;
}
inline QByteArray writeText(const AttributedString& text, std::uint32_t flags) {
    return write(TextsRoot({{QStringLiteral("text"), makeRef<AttributedString>(text), flags}})).xml;
}

// The content of "root" in an archive's XML.
inline QByteArray rootContent(const QByteArray& xml) {
    const qsizetype start = xml.indexOf("<root>");
    const qsizetype end = xml.lastIndexOf("</root>");
    return start < 0 || end < start ? QByteArray() : xml.mid(start + 6, end - start - 6);
}

// Reads an archive's XML with the model unarchiver, each root child named in the builders.
inline Ref<const Dictionary> read(const QByteArray& xml, TQXMLBuilderMap builders, Error* error = nullptr,
                                  bool wantsUniqueObjects = false) {
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            TQKavritXMLUnarchiver>(FileWrapper::regularFileWithContents(xml),
                                   TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), nullptr,
                                   nullptr, wantsUniqueObjects, error);
    return refCast<const Dictionary>(root);
}
// The text read back from "text" with the flags; null when the archive cannot be read.
inline Ref<const AttributedString> readText(const QByteArray& xml, std::uint32_t flags, Error* error = nullptr,
                                            bool wantsUniqueObjects = false) {
    const auto root = read(xml, {{QStringLiteral("text"), TQKavritXMLStringDecoder::decoderWithFlags(flags)}}, error,
                           wantsUniqueObjects);
    return root ? refCast<const AttributedString>(root->objectForKey(QStringLiteral("text"))) : nullptr;
}
// An archive of the given root content, as a hand-written file would have it.
inline QByteArray archiveXML(const QByteArray& pooled, const QByteArray& root,
                             const char* versions = "writer-version='20' "
                                                    "compatibility-version='18'") {
    return QByteArray("<?xml version='1.0' encoding='UTF-8'?><archive ") + versions + "><pooled-objects>" + pooled +
           "</pooled-objects><root>" + root + "</root></archive>";
}

// ---- Styles and attributes

struct Styles {
    Ref<TQCharacterStyle> character = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    Ref<TQParagraphStyle> paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal"));
    Ref<TQSectionStyle> section = TQSectionStyle::defaultSectionStyle();
    Ref<TQListStyle> list = TQListStyle::defaultListStyle();
    Ref<TQPageStyle> page = TQPageStyle::defaultPageStyle();

    // The run attributes: style and left-to-right paragraph, plus the entries given.
    Ref<Dictionary> run(std::initializer_list<Dictionary::Entry> more = {}) const {
        auto d = makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, character}});
        for (const auto& [key, value] : more) d->setObjectForKey(value, key);
        return d;
    }
    // Run and paragraph attributes.
    Ref<Dictionary> paragraphRun(std::initializer_list<Dictionary::Entry> more = {}) const {
        auto d = run(more);
        d->setObjectForKey(paragraph, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
        return d;
    }
    // Run, paragraph, section and page attributes.
    Ref<Dictionary> documentRun(std::initializer_list<Dictionary::Entry> more = {}) const {
        auto d = paragraphRun(more);
        d->setObjectForKey(section, kSectionStyleKey);
        d->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        d->setObjectForKey(page, kPageStyleKey);
        return d;
    }
};

inline void append(AttributedString& s, const QString& part, const Ref<Dictionary>& attributes) {
    s.appendAttributedString(AttributedString(part, attributes));
}

// ---- Doubles of content kinds

// A whole-number attribute of an element (attributes are read as text).
inline std::int64_t integerAttribute(const Ref<const Dictionary>& attributes, const char* name) {
    return attributes ? attributes->stringForKey(QString::fromLatin1(name)).toLongLong() : 0;
}

// A pooled object of any tag, written as one attribute.
class PooledDouble final : public Object, public TQXMLPooledObjectCoding {
public:
    explicit PooledDouble(int n) : n_(n) {}
    int n() const { return n_; }
    bool isEqual(const Object& other) const override {
        const auto* o = objectCast<const PooledDouble>(&other);
        return o && o->n_ == n_;
    }
    std::size_t hash() const override { return std::hash<int>()(n_); }
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeIntValue(QStringLiteral("n"), n_);
    }

private:
    int n_;
};

// A tracked insertion or deletion record, hidden or not.
class RecordDouble final : public Object, public TQXMLPooledObjectCoding {
public:
    explicit RecordDouble(int n, bool hidden = false) : n_(n), hidden_(hidden) {}
    int n() const { return n_; }
    bool hidden() const { return hidden_; }
    bool isEqual(const Object& other) const override {
        const auto* o = objectCast<const RecordDouble>(&other);
        return o && o->n_ == n_ && o->hidden_ == hidden_;
    }
    std::size_t hash() const override { return std::hash<int>()(n_); }
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeIntValue(QStringLiteral("n"), n_);
        coder.addAttributeBoolValue(QStringLiteral("hidden"), hidden_);
    }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        return makeRef<TQXMLObjectBuilder>([](TQXMLDecoder&, const Ref<const Dictionary>& a) -> ObjectRef {
            return makeRef<RecordDouble>(static_cast<int>(integerAttribute(a, "n")),
                                         a && a->stringForKey(QStringLiteral("hidden")) == QLatin1String("yes"));
        });
    }

private:
    int n_;
    bool hidden_;
};

// A comment with the given identifier and text, without an author.
inline Ref<const TQAnnotation> makeAnnotation(std::uint64_t id, const Ref<AttributedString>& content) {
    return makeRef<TQAnnotation>(nullptr, 0, content.get(), id);
}

// A note whose text is model text (written with flags 2, read with 42 by the reader that makes the
// note); placed as one note character.
class NoteDouble final : public TQNote {
public:
    explicit NoteDouble(Ref<AttributedString> text) : TQNote(AdoptText{}, std::move(text), nullptr) {}
    void addRelatedStylesToStyleSet(TQStyleSet&) const override {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(*text(), coder, 2);
    }
    static Ref<TQXMLObjectBuilding> xmlBuilder() {
        return TQKavritXMLStringDecoder::decoderWithContainerClassFlags(
            [](TQKavritXMLTextDecoder& decoder, const Ref<const Dictionary>&) -> ObjectRef {
                return makeRef<NoteDouble>(makeRef<AttributedString>(*decoder.contentsText()));
            },
            42);
    }
};

// One row group of a table: an identification, a grid and cells (numbers written as an
// attribute).
class TableCellDouble final : public Object, public TQXMLCoding {
public:
    explicit TableCellDouble(int n) : n_(n) {}
    int n() const { return n_; }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeIntValue(QStringLiteral("n"), n_);
    }

private:
    int n_;
};

class TableDouble final : public TQInlineElement, public TQXMLCoding {
public:
    explicit TableDouble(TQKavritXMLTableKind::RowGroup rows) : rows_(std::move(rows)) {}
    const TQKavritXMLTableKind::RowGroup& rows() const { return rows_; }
    std::uint64_t identification() const { return static_cast<std::uint64_t>(rows_.identification); }
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}

private:
    TQKavritXMLTableKind::RowGroup rows_;
};

class TableKindDouble final : public TQKavritXMLTableKind {
public:
    std::optional<RowGroup> rowGroupOfTable(const Object& table) const override {
        const auto* t = objectCast<const TableDouble>(&table);
        if (!t) return std::nullopt;
        return t->rows();
    }
    Ref<TQXMLObjectBuilding> cellXMLBuilder() const override {
        return makeRef<TQXMLObjectBuilder>([](TQXMLDecoder&, const Ref<const Dictionary>& a) -> ObjectRef {
            return makeRef<TableCellDouble>(static_cast<int>(integerAttribute(a, "n")));
        });
    }
    ObjectRef tableWithRowGroup(const RowGroup& rows) const override { return makeRef<TableDouble>(rows); }
    std::int64_t uniqueIdentification() const override { return next_++; }

private:
    mutable std::atomic<std::int64_t> next_{1000};
};

inline Ref<const TableDouble> table(std::int64_t identification, std::vector<int> cells, double height = 14) {
    TQKavritXMLTableKind::RowGroup rows;
    rows.identification = identification;
    rows.leadingSpace = 3;
    rows.columnWidths = std::vector<double>(cells.size(), 50);
    rows.rowHeights = {height};
    for (int n : cells) rows.cells.push_back(makeRef<TableCellDouble>(n));
    return makeRef<TableDouble>(std::move(rows));
}

// A custom inline kind of the tests, placed as one custom-inline character.
class CustomInlineDouble final : public TQInlineElement, public TQXMLCoding {
public:
    explicit CustomInlineDouble(QString word) : word_(std::move(word)) {}
    const QString& word() const { return word_; }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeStringValue(QStringLiteral("word"), word_);
    }
    static Ref<TQXMLObjectBuilding> xmlBuilder() {
        return makeRef<TQXMLObjectBuilder>([](TQXMLDecoder&, const Ref<const Dictionary>& a) -> ObjectRef {
            return makeRef<CustomInlineDouble>(a ? a->stringForKey(QStringLiteral("word")) : QString());
        });
    }

private:
    QString word_;
};

// Registers the doubles for its lifetime in place of the program's kinds: notes, insertion and
// deletion records, tables and the custom inline "test-inline".
class ContentKindsScope {
public:
    ContentKindsScope() {
        TQKavritXMLContentKinds::registerInlineElement(
            QStringLiteral("note"),
            {NoteDouble::xmlBuilder(), [](const Object& o) { return o.isKindOf<NoteDouble>(); }, nullptr});
        TQKavritXMLContentKinds::registerPooledBuilder(QStringLiteral("insertion-deletion"),
                                                       RecordDouble::pooledObjectXMLBuilder());
        TQKavritXMLContentKinds::registerTableKind(std::make_shared<TableKindDouble>());
        TQKavritXMLContentKinds::registerCustomInline(
            QStringLiteral("test-inline"),
            {CustomInlineDouble::xmlBuilder(), [](const Object& o) { return o.isKindOf<CustomInlineDouble>(); }});
    }

private:
    TQKavritXMLContentKinds::Scope scope_;
};

}  // namespace fileformattest

}  // namespace kavrit
